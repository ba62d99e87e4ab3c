// Takes whatever the fuzzer makes of a design.json beside the pictures of a shipped design the whole road:
// loaded, hung in the pull engine with a real view and window off screen, hovered, pulled, let go and drawn
// (the light's tests walk the same road). The first byte picks the design, the rest is the file; it starts
// from the design seeds. Run by hand: scripts/fuzz light [seconds]. A crash, a sanitizer's report or a
// light larger than the screen stops it; the case goes into the light's tests.

#include <stdlib.h>

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "design_road.h"
#include "shipped_copies.h"

namespace {

// Made once and never torn down: the fuzzer ends the process from its own exit handlers, while the
// pictures and windows of the last case may still hold on to the application.
QApplication& application() {
    static int argc = 1;
    static char name[] = "light_fuzz";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)application();
    static const ShippedCopies copies(QStringLiteral(PELM_DESIGNS_DIR));
    const QString folder = copies.take(data, size);
    if (folder.isEmpty()) return 0;
    const QString fault = lightfixture::hangAndPull(folder);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "light_fuzz: %s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
