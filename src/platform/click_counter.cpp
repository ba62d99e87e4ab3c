#include "platform/click_counter.h"

#include <cmath>

namespace pelm {

int ClickCounter::press(PointerButton button, Point screenLocation, std::uint64_t milliseconds) {
    const Point moved = screenLocation - lastLocation_;
    // X time stamps wrap after 49 days; a time that went back starts a new run.
    const bool soon = count_ > 0 && milliseconds >= lastTime_ &&
                      static_cast<std::int64_t>(milliseconds - lastTime_) <= interval_;
    const bool near = std::hypot(moved.x, moved.y) <= distance_;
    count_ = (soon && near && button == lastButton_) ? count_ + 1 : 1;
    lastButton_ = button;
    lastLocation_ = screenLocation;
    lastTime_ = milliseconds;
    return count_;
}

}  // namespace pelm
