#pragma once

// Whether the computer is going to sleep and whether our login session is the active one (a locked
// screen or another user's session makes it inactive). A desktop without a login service is always awake
// and active. Main thread only.

#include <functional>

namespace pelm {

class SessionWatch {
  public:
    virtual ~SessionWatch() = default;

    static SessionWatch& shared();

    virtual bool asleep() const = 0;
    virtual bool active() const = 0;

    // Called on the main thread when the value changes.
    std::function<void(bool asleep)> onSleepChanged;
    std::function<void(bool active)> onActiveChanged;
};

}  // namespace pelm
