#pragma once

// A floating window's alpha, over what it draws: faded by the compositor where it honours the window's
// opacity property, and in the window's own pixels where it does not.

#include "platform/linux/desktop_session.h"

namespace pelm::linux_desktop {

class FloatingSurface;

// Mutter under Wayland passes over a window's opacity property (measured); the others honour it.
bool compositorFades(const DesktopSession& session);

class WindowOpacity {
  public:
    WindowOpacity(FloatingSurface& surface, const DesktopSession& session);

    double alpha() const { return alpha_; }
    // 0 clear to 1 opaque.
    void set(double alpha);

  private:
    void writeProperty();

    FloatingSurface& surface_;
    const bool compositorFades_;
    double alpha_ = 1;
};

}  // namespace pelm::linux_desktop
