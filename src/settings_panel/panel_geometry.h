#pragma once

// The settings panel's size and place, as plain values: the panel is designed at one size and shown at
// one uniform scale, which the user's choice and the screen's height decide; it opens under the tray icon
// or beside the light, always on the screen and clear of the light where there is room.
//
// Points, y upward, as everywhere in the program.

#include <optional>

#include "platform/geometry.h"

namespace pelm::panel_geometry {

inline constexpr double panelWidth = 756;
inline constexpr double bodyHeight = 420;
// The update card's strip and its line.
inline constexpr double cardHeight = 66;
inline constexpr double tourStripHeight = 84;
inline constexpr double screenMargin = 8;
// Between the panel and the light or the icon.
inline constexpr double gap = 6;
inline constexpr double cornerRadius = 22;
// The screen height assumed when there is no screen at all.
inline constexpr double screenlessHeight = 800;
// The share of the screen's visible height the panel may take, unless a launch switch gives another.
inline constexpr double defaultHeightShare = 0.9;

// The unscaled height of the whole panel.
double designedHeight(bool showsCard, bool tourStrip);

// The scale the panel is shown at: the chosen one, unless the screen is too low for it.
double shownScale(double chosenScale, double visibleHeight, double heightShare, double designedHeight);

// The window's size at a scale, in whole points (halves away from zero).
Size panelSize(double scale, double designedHeight);

// Centred under the icon, `gap` below it.
Point placeUnderIcon(Size panel, const Rect& icon);

struct BesideLight {
    Point origin;
    bool leftOfLight = false;
};
// Left of the light when it fits inside the screen's left margin, else right of it; tops aligned.
BesideLight placeBesideLight(Size panel, const Rect& light, std::optional<Rect> screenVisible);

// The origin that keeps the frame inside `visible` and, where it can, off the light: left of it first,
// then right, else wherever it overlaps least.
Point fitPanelFrame(std::optional<Rect> light, const Rect& frame, const Rect& visible);

// A grip drag's state at its first event.
struct GripStart {
    Point mouse;
    double scale = 1;
    double left = 0;
};
// The scale a grip drag asks for: the motion projected on the panel's diagonal, kept within the screen's
// limit and the menu scale range; never under the smallest scale once released.
double gripScale(const GripStart& start, Point mouse, double designedHeight, double visibleHeight,
                 double heightShare, bool ended);

// Where a frame goes when it grows or shrinks: its top stays, and so does the edge toward the light.
Point resizedOrigin(const Rect& old, Size size, std::optional<double> fixedLeft, bool leftOfLight,
                    std::optional<Rect> screenVisible);

}  // namespace pelm::panel_geometry
