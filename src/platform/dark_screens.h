#pragma once

// Whether the screens are dark while the computer stays awake: the screen saver blanks them or shows its
// own picture. Told by the display and by the desktop's screen saver service as it happens, never by
// asking again and again. A desktop that tells nothing has screens that are never dark. Main thread only.

#include <functional>

namespace pelm {

class DarkScreens {
  public:
    virtual ~DarkScreens() = default;

    static DarkScreens& shared();

    virtual bool dark() const = 0;

    // Called on the main thread when the value changes.
    std::function<void(bool dark)> onChange;
};

}  // namespace pelm
