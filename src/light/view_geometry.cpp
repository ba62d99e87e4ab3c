/*
 * Turns a pose into places in content points: the cord from the view's top centre, the string's
 * top on the leaning art, and the handle below it. cordPoints comes first on that path;
 * rotatedPullAnchor carries its result over to the string, and the handle's clamps and touch tests
 * build on both. Margins come in screen points and are divided by the scale before use.
 */
#include "light/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/screens.h"

namespace pelm {
namespace {

// A fit within this much counts: the handle may sit exactly at the margin.
constexpr double fitTolerance = 0.01;
// Without a screen to go by, the largest side of the light's window.
constexpr double noScreenSide = 4096;
// The halvings that look for the largest swing at which the handle fits.
constexpr int swingSearchSteps = 12;

double length(Point v) {
    return std::hypot(v.x, v.y);
}

// Counter-clockwise with y upward: straight down (0, -1) becomes (sin, -cos), the direction
// cordPoints gives the cord, so a positive angle leans both to the right.
Point turned(Point v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// The class declares scale_ before content_, so it is set by the time content_ divides by it. A
// view 300 wide at scale 1.5 has 200 content points.
ViewGeometry::ViewGeometry(const Design& design, const BulbGeometry& geometry, double sizeScale,
                           Size viewSize)
    : design_(design),
      geometry_(geometry),
      scale_(std::isfinite(sizeScale) && sizeScale > 0 ? sizeScale : 1),
      content_{viewSize.width / scale_, viewSize.height / scale_} {}

bool ViewGeometry::showsPullString() const {
    if (design_.pullType == Design::PullType::object || !design_.pullString || design_.pullCordHidden)
        return false;
    return !geometry_.isClickMode || !clickModeHidesPullString(design_);
}

Size ViewGeometry::preferredSize() const {
    double width = std::ceil(std::max(std::ceil(2 * geometry_.sideNeed), 136.0) * scale_);
    // An even width puts the centre, where the cord hangs, on a whole point: 171 becomes 172 with
    // its centre at 86.
    if ((design_.knot || design_.slot) && std::fmod(width, 2) == 1) width += 1;
    const double height =
        std::ceil(std::ceil(geometry_.restCordLength + geometry_.maxDip + geometry_.hangHeight +
                            geometry_.maxStringStretch + 2 + geometry_.bottomPad) *
                  scale_);
    // A design's numbers can ask for any room; the window, and all that is drawn for it, takes no more
    // than the screen it hangs on.
    const Size screen = largestWindow();
    return {clampNumber(width, 1, screen.width), clampNumber(height, 1, screen.height)};
}

Size ViewGeometry::largestWindow() {
    const std::optional<Size> screen = Screens::primarySize();
    // The comparisons are negated so that NaN fails them too. Sides of at least 1 keep the limits
    // of preferredSize's clamp in order.
    if (!screen || !(screen->width >= 1) || !(screen->height >= 1)) return {noScreenSide, noScreenSide};
    return {std::ceil(screen->width), std::ceil(screen->height)};
}

double ViewGeometry::maxSwingAngle(double cordLength) const {
    if (design_.slot && design_.slotInDock) return 0;
    if (!geometry_.isClickMode) return geometrySwing(design_).maxLean;
    const double ax = design_.cordAnchor.x;
    // Half the view less the glow margin and the art's wider side. For a width of 400, a margin of
    // 20 and 50 scaled units of art, 130 is left; over a depth of 260 that is a sine of 0.5, a
    // lean of about 0.52.
    const double room =
        content_.width * 0.5 - design_.glowMargin - std::max(ax, design_.size.width - ax) * design_.artScale;
    const double depth = cordLength + geometry_.hangHeight + geometry_.bottomPad;
    const double share = depth <= 1 ? room : room / depth;
    // The limits keep asin within its domain; art with no room to spare gives 0, no lean.
    return std::asin(std::min(1.0, std::max(0.0, share)));
}

CordPoints ViewGeometry::cordPoints(const LightPose& pose) const {
    const Point top{content_.width / 2, content_.height};
    const double cord = geometry_.restCordLength + pose.stretch;
    const double limit = maxSwingAngle(cord);
    double angle = pose.angle;
    // Without a string the hover drift leans the cord itself.
    if (!showsPullString()) angle += std::atan(pose.hoverDrift / std::max(1.0, geometry_.hangHeight + cord));
    // Clamped after the drift is added, so that the two together stay within the limit.
    angle = clampNumber(angle, -limit, limit);
    return {top, {top.x + std::sin(angle) * cord, top.y - std::cos(angle) * cord}, angle};
}

SwingLength ViewGeometry::swingLength() const {
    double drop = 0;
    if (showsPullString()) {
        const Point hangs = design_.stringHang.value_or(design_.pullAnchor);
        drop = (design_.cordAnchor.y - hangs.y) * design_.artScale;
    } else {
        drop = design_.knot ? geometry_.hangHeight / 2 : design_.objectHang / 2;
    }
    return {geometry_.restCordLength + drop, drop};
}

Point ViewGeometry::rotatedPullAnchor(Point cordEnd, double angle) const {
    const Point hangs = design_.stringHang.value_or(design_.pullAnchor);
    return cordEnd + turned((hangs - design_.cordAnchor) * design_.artScale, angle);
}

StringPoints ViewGeometry::stringGeometry(const LightPose& pose) const {
    const CordPoints cord = cordPoints(pose);
    const Point top = rotatedPullAnchor(cord.end, cord.angle);
    const double handleHeight = design_.handleSize().height;
    const double rest = design_.pullString ? design_.pullString->restLength : 0;
    // Drift and offset move the handle along the view's axes; the cord's lean moves only the
    // string's top.
    Point handle{top.x + pose.hoverDrift + pose.handleOffset.x,
                 top.y - rest - handleHeight + pose.handleOffset.y};
    // Turned about the string's top once the offset is in, so a swing keeps the pulled length.
    if (pose.swingAngle != 0) handle = top + turned(handle - top, pose.swingAngle);
    const double distance = std::max(length(handle - top), 0.001);
    const Point direction = (handle - top) * (1 / distance);
    return {top, top + direction * std::max(0.5, distance - handleHeight), handle, direction};
}

// Clamps the handle's place, then gives it back as an offset from rest, leaving out the pose's own
// offset and swing. For a width of 200, a margin of 4 and a half width of 10, x stays within 14 to
// 186: from a base of 100, an offset of 120 becomes 86.
Point ViewGeometry::clampHandleOffset(const LightPose& pose, Point offset, double margin) const {
    const double m = margin / scale_;
    const Size handle = design_.handleSize();
    const double halfWidth = handle.width / 2;
    const CordPoints cord = cordPoints(pose);
    const Point top = rotatedPullAnchor(cord.end, cord.angle);
    const double rest = design_.pullString ? design_.pullString->restLength : 0;
    const Point base{top.x + pose.hoverDrift, top.y - rest - handle.height};
    // As stated: the right edge wins where the edges cross; the upper edge sets no limit.
    const double x = std::min(content_.width - m - halfWidth, std::max(base.x + offset.x, m + halfWidth));
    const double y = std::max(m, base.y + offset.y);
    return {x - base.x, y - base.y};
}

bool ViewGeometry::handleFits(const LightPose& pose, double swingAngle, double margin) const {
    LightPose swung = pose;
    swung.swingAngle = swingAngle;
    const Point handle = stringGeometry(swung).handle;
    const double m = margin / scale_;
    const double halfWidth = design_.handleSize().width / 2;
    return handle.x - halfWidth >= m - fitTolerance &&
           handle.x + halfWidth <= content_.width - m + fitTolerance && handle.y >= m - fitTolerance;
}

double ViewGeometry::clampSwingAngle(const LightPose& pose, double swingAngle, double margin) const {
    if (handleFits(pose, swingAngle, margin)) return swingAngle;
    // Halves a share of the angle, not the angle, so its sign is kept. low is the largest share
    // found to fit, or 0, which is not tested; twelve halvings narrow it to 1/4096 of the angle.
    // The search relies on smaller swings fitting where a larger one does.
    double low = 0, high = 1;
    for (int i = 0; i < swingSearchSteps; ++i) {
        const double middle = (low + high) / 2;
        (handleFits(pose, swingAngle * middle, margin) ? low : high) = middle;
    }
    return swingAngle * low;
}

ArtPlacement ViewGeometry::artPlacement(const LightPose& pose) const {
    const CordPoints cord = cordPoints(pose);
    // A chain design hangs its art from the top and lets the chain do the swinging.
    if (design_.knot) return {cord.top, 0};
    return {cord.end, cord.angle};
}

// stringGeometry and clampHandleOffset work out the same resting place for themselves; a change to
// how the handle hangs must reach all three.
Point ViewGeometry::handleBottom(const LightPose& pose) const {
    const CordPoints cord = cordPoints(pose);
    if (!showsPullString()) return cord.end - Point{0, 0.75 * design_.objectHang};
    const double rest = design_.pullString ? design_.pullString->restLength : 0;
    return rotatedPullAnchor(cord.end, cord.angle) +
           Point{pose.hoverDrift, -rest - design_.handleSize().height};
}

Point ViewGeometry::contentPoint(const LightPose& pose, Point artPoint) const {
    const ArtPlacement art = artPlacement(pose);
    return art.position + turned((artPoint - design_.cordAnchor) * design_.artScale, art.angle);
}

bool ViewGeometry::touchesPullString(const LightPose& pose, Point content, double slack) const {
    return touches(pose).pullString(content, slack);
}

bool ViewGeometry::touchesSmallArt(const LightPose& pose, Point content, double slack) const {
    return touches(pose).smallArt(content, slack);
}

ViewGeometry::Touches ViewGeometry::touches(const LightPose& pose) const {
    Touches t;
    t.scale = scale_;
    if (showsPullString()) {
        t.string = stringGeometry(pose);
        t.handleHalfWidth = design_.handleSize().width / 2;
    }
    if (design_.artScale < 1) {
        Point middle{design_.size.width / 2, design_.size.height / 2};
        // The glow shape's y is flipped to run upward: with a fit of 0.5 and an art height of 200,
        // a centre y of 100 becomes 150.
        if (design_.glowShape) {
            const double fit = 0.5 * design_.fitScale;
            middle = {design_.glowShape->centre.x * fit,
                      design_.artSize.height - design_.glowShape->centre.y * fit};
        }
        t.smallArtMiddle = contentPoint(pose, middle);
    }
    return t;
}

bool ViewGeometry::Touches::pullString(Point content, double slack) const {
    if (!string) return false;
    const double halfWidth = handleHalfWidth;
    // The handle counts as a circle centred half its width up from its bottom. Its least radius is
    // 12 screen points: with a half width of 5, the radius before slack is 24 at scale 0.5 and 8
    // at scale 2.
    const Point middle = string->handle - string->direction * halfWidth;
    if (length(content - middle) < std::max(12 / scale, halfWidth + 3) + slack) return true;
    return distanceToSegment(content, string->top, string->handle) <
           slack + std::max(6 / scale, halfWidth + 2);
}

bool ViewGeometry::Touches::smallArt(Point content, double slack) const {
    return smallArtMiddle && length(content - *smallArtMiddle) < 12 / scale + slack;
}

double distanceToSegment(Point point, Point a, Point b) {
    const Point v = b - a;
    const double lengthSquared = v.x * v.x + v.y * v.y;
    if (lengthSquared == 0) return length(point - a);
    // Beyond an end, the nearest point is that end: for (3, -14) and the segment from (0, 0) to
    // (0, -10), 1.4 is held to 1 and the distance is 5.
    const double t = clampNumber(((point.x - a.x) * v.x + (point.y - a.y) * v.y) / lengthSquared, 0, 1);
    return length(point - (a + v * t));
}

}  // namespace pelm
