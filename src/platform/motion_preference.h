#pragma once

// Whether the desktop asks programs for less motion (its "animations off" setting), and when that
// changes. A desktop without the setting asks for full motion. Main thread only.

#include <functional>

namespace pelm {

class MotionPreference {
  public:
    virtual ~MotionPreference() = default;
    static MotionPreference& shared();
    // Tests put their own in place; nullptr puts the desktop's back.
    static void install(MotionPreference* preference);

    virtual bool reducesMotion() const = 0;
    // Called on the main thread when the value changes.
    std::function<void(bool reduces)> onChange;
};

}  // namespace pelm
