/*
 * Holds two process-wide values, the swing preset and the primary screen's height, in atomics so
 * that any thread can read them without a lock.
 */
#include "designs/choices.h"

#include <cmath>

#include "platform/main_thread.h"
#include "platform/screens.h"

namespace pelm {
namespace {
// Relaxed ordering is enough for both, since neither value announces that other data is ready.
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
        // Without a screen the last measured height stays.
        const auto screens = Screens::all();
        if (!screens.empty() && screens.front().frame.height() > 0) {
            screenHeight.store(screens.front().frame.height(), std::memory_order_relaxed);
        }
    }
    return primaryScreenHeight();
}

void rememberPrimaryScreenHeight(double height) {
    // Zero, negative, infinite and NaN heights are ignored, leaving the previous value for the
    // scale calculations that use it.
    if (height > 0 && std::isfinite(height)) screenHeight.store(height, std::memory_order_relaxed);
}

}  // namespace pelm
