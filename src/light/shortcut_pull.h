#pragma once

// The timing of the pull shortcut's pull: a dip a moment after the press, and the release a moment
// after that. The steps themselves are the gesture's (PullGesture::shortcutDip and shortcutRelease).

#include <functional>

#include "platform/clock.h"

namespace pelm {

class ShortcutPull {
  public:
    static constexpr Seconds dipDelay = 0.12;
    static constexpr Seconds releaseDelay = 0.08;  // after the dip

    // Runs `dip` dipDelay from now and `letGo` releaseDelay after it, on the main thread. Starting again
    // starts over; dropping the object cancels what is still to come.
    void start(std::function<void()> dip, std::function<void()> letGo);
    void cancel();
    bool running() const { return dip_.pending() || letGo_.pending(); }

  private:
    WorkItem dip_;
    WorkItem letGo_;
};

}  // namespace pelm
