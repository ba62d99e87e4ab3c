// Loads whatever the fuzzer makes of a design.json beside the pictures of a shipped design: the first
// byte picks the design, the rest is the file. Run by hand: scripts/fuzz design [seconds]
// A case that finds a fault goes into the designs tests.

#include "designs/design.h"
#include "shipped_copies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ShippedCopies copies(QStringLiteral(PELM_DESIGNS_DIR));
    const QString folder = copies.take(data, size);
    if (!folder.isEmpty()) (void)pelm::Design::load(folder);
    return 0;
}
