#pragma once

// How much of a floating window stands on the display. Where the compositor picks a window by its box
// rather than by its input region, a window at rest is cut down to the part of it that shows, so that
// clicks beside that part reach the windows beneath.

#include <QRect>
#include <QSize>
#include <optional>

#include "platform/geometry.h"
#include "platform/linux/desktop_session.h"

namespace pelm::linux_desktop {

// What the compositor makes of a window's input region (measured on each desktop).
enum class InputRegions {
    // X11 window managers: the X server alone decides where the pointer goes.
    honoured,
    // Under Wayland the compositor picks the window first, by its own idea of the region: KWin passes
    // over it and gives the window's whole box every click; mutter takes it when the window maps and, for
    // some windows, again when it moves or changes size, for others not (a Qt window kept the first one).
    passedOver,
};

InputRegions inputRegionsOn(const DesktopSession& session);

// Where the window really stands inside the one the program sees, `whole` big, in Qt's points (y
// downward from its top-left corner): all of it, or, where the compositor passes over input regions and
// the window ignores the mouse, its resting box, given in the window's own points (y upward), grown
// outward to whole points and kept inside. Never nothing, since a window has at least a pixel.
QRect shownPart(QSize whole, const std::optional<Rect>& restingBox, InputRegions regions, bool ignoresMouse);

}  // namespace pelm::linux_desktop
