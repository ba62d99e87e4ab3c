#include "platform/linux/window_opacity.h"

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/linux/floating_surface.h"
#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {

bool compositorFades(const DesktopSession& session) {
    return !(session.isWayland() && session.kind == DesktopKind::gnome);
}

WindowOpacity::WindowOpacity(FloatingSurface& surface, const DesktopSession& session)
    : surface_(surface), compositorFades_(compositorFades(session)) {}

void WindowOpacity::set(double alpha) {
    alpha_ = clampNumber(alpha, 0, 1);
    if (!compositorFades_) {
        surface_.paintedAlpha = alpha_;
        surface_.updateLook();
        surface_.update();
        return;
    }
    surface_.setWindowOpacity(alpha_);
    // Qt hands a new opacity to the display only when the window is mapped again (measured on xfwm4),
    // so a fade of a shown window would not be seen: the property is written here as well.
    writeProperty();
}

void WindowOpacity::writeProperty() {
    X11Connection* x = X11Connection::shared();
    if (!x) return;
    const xcb_atom_t property = x->atom("_NET_WM_WINDOW_OPACITY");
    if (property == XCB_ATOM_NONE) return;
    const auto window = static_cast<xcb_window_t>(surface_.winId());
    if (alpha_ >= 1) {
        xcb_delete_property(x->get(), window, property);
    } else {
        const auto value = static_cast<std::uint32_t>(std::llround(alpha_ * 0xffffffffu));
        xcb_change_property(x->get(), XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32, 1,
                            &value);
    }
    xcb_flush(x->get());
}

}  // namespace pelm::linux_desktop
