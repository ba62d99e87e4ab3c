/*
 * Turns a drag's distances into targets for stretch, lean, handle and lever, without keeping any
 * state. Downward travel is softened first, and the lean is then worked out from the resulting
 * stretch, so that order matters. Which formula gives the stretch depends on the design and its
 * geometry.
 */
#include "light/drag_targets.h"

#include <algorithm>
#include <cmath>

namespace pelm {
namespace {

// A pull counts once its softened travel reaches this share of the whole travel.
constexpr double countingShare = 0.55;
// ...and never before this many screen points of drag.
constexpr double shortestCountingPull = 25;

}  // namespace

double pullTravel(const BulbGeometry& geometry) {
    return geometry.cordPullTravel.value_or(0.7 * geometry.maxDip);
}

// With a travel of 30, a pull of 30 gives 15 and one of 300 about 27. Negative and non-finite
// distances count as 0.
double softenedPull(double distance, double travel) {
    const double d = std::max(0.0, finiteOr(distance, 0));
    if (!(d + travel > 0)) return 0;
    return d * travel / (d + travel);
}

double pullThreshold(const ViewGeometry& view) {
    const double shortest = shortestCountingPull / view.sizeScale();
    if (view.design().slot) return std::max(leverReach(view.design()) * 0.5, shortest);
    // Solves softenedPull for the counting share: d * t / (d + t) = 0.55 * t gives d = t * 0.55 /
    // 0.45, so a travel of 36 counts at 44.
    return std::max(pullTravel(view.geometry()) * countingShare / (1 - countingShare), shortest);
}

double leanAngle(double sideways, double stretch, const DragSetting& setting) {
    const SwingPhysics& p = setting.physics;
    if (setting.conditions.reducesMotion() || !(p.leanShare > 0) || !(p.maxLean > 0)) return 0;
    const double length = setting.view.swingLength().length;
    // The lower bound of 1 keeps the angle finite and forward for a very short cord. A scaled
    // sideways of 25 over a length of 100 gives 0.245 radians, which a maxLean of 0.3 softens to
    // about 0.20.
    const double pointerAngle =
        std::atan2(finiteOr(sideways, 0) * p.leanShare, std::max(1.0, stretch + length));
    return p.maxLean * std::tanh(pointerAngle / p.maxLean);
}

MotionTargets dragTargets(double pulledDown, double sideways, const DragSetting& setting) {
    const ViewGeometry& view = setting.view;
    const Design& design = view.design();
    const double travel = pullTravel(view.geometry());
    const double down = finiteOr(pulledDown, 0);
    sideways = finiteOr(sideways, 0);
    MotionTargets targets;

    const double reach = leverReach(design);
    if (design.slot) targets.lever = std::min(reach, std::max(0.0, down));

    if (view.showsPullString()) {
        // The cord takes part of the softened pull and the handle the rest; the handle follows half the
        // sideways movement, against the lean.
        const double soft = softenedPull(down, travel);
        targets.stretch = setting.physics.dipShare * soft;
        targets.angle = leanAngle(sideways, targets.stretch, setting);
        const double length = view.swingLength().length;
        // The sine term takes away the sideways shift that the lean itself brings, leaving the
        // handle at half the pointer's. A soft pull of 20 with a dipShare of 0.3 stretches the
        // cord by 6 and lowers the handle by 14 more.
        targets.knob = {sideways / 2 - std::sin(targets.angle) * (length + targets.stretch),
                        -(soft - targets.stretch)};
    } else if (!view.geometry().cordPullTravel) {
        if (const auto dip = design.pullDipPoints()) {
            // Approaches the design's own dip smoothly.
            const double floor = design.knot ? 1 : 0.1;
            // The floor keeps the divisor below above zero when the design's dip is 0.
            const double most = std::max(*dip, floor);
            targets.stretch = most * std::tanh(std::max(0.0, down) * setting.physics.dipShare / most);
        } else {
            targets.stretch = softenedPull(down, travel);
        }
        targets.angle = leanAngle(sideways, targets.stretch, setting);
        // The tilt grows with the lever's share of its reach, and the bound of 1 avoids dividing
        // by zero.
        if (design.slot && !setting.conditions.reducesMotion())
            targets.angle -= design.pullTiltRadians() * targets.lever / std::max(1.0, reach);
    } else {
        targets.stretch = setting.physics.dipShare * softenedPull(down, travel);
        targets.angle = leanAngle(sideways, targets.stretch, setting);
    }
    return targets;
}

}  // namespace pelm
