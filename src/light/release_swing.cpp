#include "light/release_swing.h"

#include <algorithm>
#include <cmath>

namespace pelm {
namespace {

// A lift of the handle smaller than this, in content points, gives no swing.
constexpr double smallestSwingingLift = 2;
// The handle pulled sideways beyond this starts the swing away from that side.
constexpr double sidewaysPull = 1;

}  // namespace

double releaseSwingVelocity(const LightPose& pose, Point knob, const DragSetting& setting) {
    const SwingPhysics& p = setting.physics;
    const ViewGeometry& view = setting.view;
    const double lift = pose.stretch - knob.y;
    if (!view.showsPullString() || setting.conditions.calm() || !(lift > smallestSwingingLift) ||
        !(p.maxSwing > 0)) {
        return 0;
    }
    const double omega = p.swingSpeed, zeta = p.swingDamping;
    // Only an underdamped pendulum has a first peak to aim at.
    if (!(omega > 0) || !(zeta > 0) || !(zeta < 1)) return 0;

    const double travel = pullTravel(view.geometry());
    const double amplitude =
        p.minSwing + (p.maxSwing - p.minSwing) * std::min(1.0, lift / std::max(1.0, travel));
    double direction = 0;
    if (std::abs(knob.x) > sidewaysPull) {
        direction = knob.x > 0 ? -1 : 1;
    } else {
        direction = view.design().cordAnchor.x <= view.design().pullAnchor.x ? 1 : -1;
    }
    // A damped pendulum started at 0 with velocity v first peaks at tp with v x sin(wd tp) e^(-zw tp) / wd.
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    const double peakTime = std::atan(damped / (zeta * omega)) / damped;
    const double peakPerVelocity = std::sin(damped * peakTime) * std::exp(-zeta * omega * peakTime) / damped;
    return direction * amplitude / peakPerVelocity;
}

double pieceSwingStrength(const LightPose& pose, Point knob, double pulledDown, const ViewGeometry& view) {
    const Design& design = view.design();
    double strength = 0;
    if (design.knot) {
        strength = pulledDown / 60;
    } else {
        strength = std::max(0.0, -knob.y) / std::max(1.0, pullTravel(view.geometry())) +
                   pose.stretch / std::max(1.0, view.geometry().maxDip);
    }
    return std::isfinite(strength) ? std::min(1.0, strength) : 0;
}

}  // namespace pelm
