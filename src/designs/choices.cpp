#include "designs/choices.h"

#include "platform/main_thread.h"
#include "platform/screens.h"

namespace pelm {
namespace {
std::atomic<SwingPreset> swingPreset{SwingPreset::natural};
std::atomic<double> screenHeight{900.0};
}  // namespace

SwingPreset currentSwingPreset() {
    return swingPreset.load(std::memory_order_relaxed);
}
void setCurrentSwingPreset(SwingPreset preset) {
    swingPreset.store(preset, std::memory_order_relaxed);
}

double primaryScreenHeight() {
    return screenHeight.load(std::memory_order_relaxed);
}

double refreshPrimaryScreenHeight() {
    if (isMainThread()) {
        const double measured = Screens::primaryHeight();
        if (measured > 0) screenHeight.store(measured, std::memory_order_relaxed);
    }
    return primaryScreenHeight();
}

}  // namespace pelm
