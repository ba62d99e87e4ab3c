/*
 * Chains two timers: the first, on firing, sets the second before it runs the dip, so a cancel
 * made from within the dip stops the release too.
 */
#include "light/shortcut_pull.h"

namespace pelm {

void ShortcutPull::start(std::function<void()> dip, std::function<void()> letGo) {
    cancel();
    dip_ = Clock::shared().schedule(dipDelay, [this, dip = std::move(dip), letGo = std::move(letGo)] {
        letGo_ = Clock::shared().schedule(releaseDelay, letGo);
        dip();
    });
}

void ShortcutPull::cancel() {
    dip_.cancel();
    letGo_.cancel();
}

}  // namespace pelm
