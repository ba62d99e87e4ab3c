/*
 * Works out the panel's size and place from plain numbers, keeping no state. Heights give a scale,
 * the scale gives a size, and the size gives an origin beside the light or under the icon.
 * Rectangles have their origin at the bottom left with y growing upward, so maxY is a top edge.
 */
#include "settings_panel/panel_geometry.h"

#include <algorithm>
#include <cmath>

#include "store/setting_table.h"

namespace pelm::panel_geometry {
namespace {

// The scales the user may choose between.
constexpr double smallestScale = setting::menuScale.bounds->low;
constexpr double largestScale = setting::menuScale.bounds->high;

// The far edge is applied last and wins when the panel is too big: 120 wide in a visible 0 to 100
// gives x = -20, spilling over on the left.
Point clampedInto(Point origin, Size size, const Rect& visible) {
    return {std::min(visible.maxX() - size.width, std::max(origin.x, visible.minX())),
            std::min(visible.maxY() - size.height, std::max(origin.y, visible.minY()))};
}

double overlap(const Rect& a, const Rect& b) {
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    // Both sides must be positive, or two negative lengths would multiply into a false overlap.
    // Touching edges count as 0.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

double designedHeight(bool showsCard, bool tourStrip) {
    return bodyHeight + (showsCard ? cardHeight : 0) + (tourStrip ? tourStripHeight : 0);
}

double shownScale(double chosenScale, double visibleHeight, double heightShare, double designedHeight) {
    // With 800 visible, a share of 0.5 and a designed height of 500, the cap is 0.8, so a chosen
    // 1.0 is shown at 0.8.
    return std::min(visibleHeight * heightShare / designedHeight, chosenScale);
}

Size panelSize(double scale, double designedHeight) {
    return {std::round(panelWidth * scale), std::round(designedHeight * scale)};
}

Point placeUnderIcon(Size panel, const Rect& icon) {
    return {icon.midX() - panel.width * 0.5, icon.minY() - gap - panel.height};
}

BesideLight placeBesideLight(Size panel, const Rect& light, std::optional<Rect> screenVisible) {
    const double left = light.minX() - gap - panel.width;
    const double limit = (screenVisible ? screenVisible->minX() : 0) + screenMargin;
    const double y = light.maxY() - panel.height;
    // Left is preferred if it clears the screen margin. The flag records the side taken.
    if (limit <= left) return {{left, y}, true};
    return {{light.maxX() + gap, y}, false};
}

Point fitPanelFrame(std::optional<Rect> light, const Rect& frame, const Rect& visible) {
    const Point clamped = clampedInto(frame.origin, frame.size, visible);
    if (!light || overlap({clamped, frame.size}, *light) == 0) return clamped;
    // Clamping can push a side position back over the light, so both overlaps are measured
    // afterwards. A clear left wins, then a clear right, then the smaller overlap, with ties going
    // left.
    const Point left = clampedInto({light->minX() - gap - frame.width(), clamped.y}, frame.size, visible);
    const Point right = clampedInto({light->maxX() + gap, clamped.y}, frame.size, visible);
    const double leftOverlap = overlap({left, frame.size}, *light);
    const double rightOverlap = overlap({right, frame.size}, *light);
    if (leftOverlap == 0) return left;
    if (rightOverlap == 0) return right;
    return rightOverlap < leftOverlap ? right : left;
}

// Projects the mouse's travel onto the panel's diagonal: panelWidth to the right and
// designedHeight down add exactly 1 to the scale.
double gripScale(const GripStart& start, Point mouse, double designedHeight, double visibleHeight,
                 double heightShare, bool ended) {
    // Right and down enlarge; y grows upward, so a drag down is a falling y.
    const double delta =
        ((mouse.x - start.mouse.x) * panelWidth - (mouse.y - start.mouse.y) * designedHeight) /
        (panelWidth * panelWidth + designedHeight * designedHeight);
    const double limit = std::min(visibleHeight * heightShare / designedHeight, largestScale);
    // On a short screen the limit may lie below smallestScale, and the floor then drops to it.
    const double floor = std::min(limit, smallestScale);
    double scale = start.scale + delta;
    // Written as a negation so that a NaN scale also falls to the floor.
    if (!(scale > floor)) scale = floor;
    scale = std::min(limit, scale);
    // The final scale goes back up to the smallest choice even where the screen shows less.
    if (ended && scale < smallestScale) scale = smallestScale;
    return scale;
}

Point resizedOrigin(const Rect& old, Size size, std::optional<double> fixedLeft, bool leftOfLight,
                    std::optional<Rect> screenVisible) {
    // A fixed left edge goes first. Left of the light the right edge stays put: 100 to 300 resized
    // to 250 wide starts at 50. The top edge is kept in each case.
    double x = fixedLeft ? *fixedLeft : leftOfLight ? old.maxX() - size.width : old.minX();
    double y = old.maxY() - size.height;
    if (screenVisible) {
        y = std::max(y, screenVisible->minY());
        x = std::min(std::max(x, screenVisible->minX()), screenVisible->maxX() - size.width);
    }
    return {x, y};
}

}  // namespace pelm::panel_geometry
