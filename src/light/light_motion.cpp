/*
 * Integrates the light's pose frame by frame, from whatever the gesture code last set. Each step()
 * moves the hover drift, then either eases the pose to targets_ or lets springs and pendulums pull
 * it to zero, then moves the charm chain and clamps the handle. Positions live in pose_ and knob_,
 * velocities beside them, so a switch between holding and springing carries on from the same
 * state. The outcome tells the caller when the motion has died down and the frame loop can stop.
 */
#include "light/light_motion.h"

#include <algorithm>
#include <cmath>

#include "light/motion_tuning.h"

namespace pelm {
namespace {

constexpr Spring hoverDrift{.stiffness = 81, .damping = 18};            // critically damped at 9 rad/s
constexpr Spring lever{.stiffness = 260, .damping = 19.9943992157804};  // 2 x 0.62 x sqrt(260)
// While the hand holds the light the pose closes on the targets with this time constant.
constexpr Seconds followTime = 0.04;
// How far the light may fly back above rest unless the swing gives a share of its dip.
constexpr double riseWithoutShare = 6;
// The handle and its swing keep this many screen points inside the view.
constexpr double handleMargin = 4;
// A click bounces the light down at this speed, points per second.
constexpr double clickBounce = 60;

double length(Point v) {
    return std::hypot(v.x, v.y);
}

}  // namespace

// Returns the raw difference, which may be zero or very long after a stall; step() does the
// clamping.
Seconds FrameTimer::elapsed(Seconds timestamp) {
    const Seconds raw = last_ ? timestamp - *last_ : 1.0 / 60;
    last_ = timestamp;
    return raw;
}

// A goal that is not finite is ignored and the last one stays, since it would spread through the
// drift spring into the pose.
void LightMotion::setDriftGoal(double goal) {
    if (std::isfinite(goal)) driftGoal_ = goal;
}

// The drift goal goes to zero but the drift keeps its velocity, so it glides back while the hand
// holds. The swing's velocity is cleared by followTargets() on the first held frame.
void LightMotion::grab() {
    driftGoal_ = 0;
    stretchVelocity_ = angleVelocity_ = leverVelocity_ = 0;
    knobVelocity_ = {};
    holdPose();
}

void LightMotion::holdPose() {
    targets_ = {pose_.stretch, pose_.angle, knob_, pose_.leverPull};
}

// All or nothing: one value that is not finite drops the whole set, and the pose goes on easing to
// the previous targets.
void LightMotion::follow(const MotionTargets& targets) {
    const bool finite = std::isfinite(targets.stretch) && std::isfinite(targets.angle) &&
                        std::isfinite(targets.knob.x) && std::isfinite(targets.knob.y) &&
                        std::isfinite(targets.lever);
    if (finite) targets_ = targets;
}

// Positions are left alone, so the springs start from wherever the hand left the pose. Only the
// swing receives a starting velocity; one that is not finite counts as zero.
void LightMotion::letGo(double swingVelocity) {
    angleVelocity_ = stretchVelocity_ = leverVelocity_ = 0;
    targets_.lever = 0;
    knobVelocity_ = {};
    swingVelocity_ = finiteOr(swingVelocity, 0);
}

void LightMotion::place(const LightPose& pose, Point knobOffset) {
    pose_ = pose;
    knob_ = knobOffset;
    // The goal equals the drift just set, so the drift spring has nowhere to pull the picture.
    driftGoal_ = pose.hoverDrift;
    stretchVelocity_ = angleVelocity_ = swingVelocity_ = leverVelocity_ = driftVelocity_ = 0;
    knobVelocity_ = {};
    holdPose();
}

// Positive stretch is downward. The velocity is replaced, not added to, so quick clicks do not
// pile up speed.
void LightMotion::bounce() {
    stretchVelocity_ = clickBounce;
}

void LightMotion::start(const Design& design) {
    // step() passes the chain no lag, so the chain works from its own state; seeding brings that
    // in line with the pose.
    chain_.seed(pose_.angle, pose_.chainLag, chainLagFactor(design));
}

void LightMotion::stop() {
    stretchVelocity_ = angleVelocity_ = swingVelocity_ = 0;
}

void LightMotion::reset() {
    pose_.stretch = pose_.angle = pose_.swingAngle = pose_.leverPull = 0;
    pose_.handleOffset = {};
    knob_ = knobVelocity_ = {};
    stretchVelocity_ = angleVelocity_ = swingVelocity_ = leverVelocity_ = 0;
    targets_.lever = 0;
}

void LightMotion::clearPose() {
    const double drift = pose_.hoverDrift;
    pose_ = {};
    pose_.hoverDrift = drift;
}

// The pose's handleOffset follows on the next step(), when keepHandleInView() copies knob_ into
// it.
void LightMotion::resetHandle() {
    knob_ = knobVelocity_ = {};
}

LightMotion::Outcome LightMotion::step(Seconds elapsed, const ViewGeometry& view, const Frame& frame) {
    // A stall of 0.5 s counts as 1/30 s, and a repeated time stamp as 1/240 s.
    const Seconds dt = clampNumber(elapsed, shortestFrame, longestFrame);
    Outcome outcome;

    const SpringState drift = hoverDrift.advanced({pose_.hoverDrift, driftVelocity_}, driftGoal_, dt);
    pose_.hoverDrift = drift.position;
    driftVelocity_ = drift.velocity;

    if (frame.following) {
        followTargets(dt, outcome);
    } else {
        spring(dt, view, frame, outcome);
    }

    const Design& design = view.design();
    if (design.knot || (design.slot && !design.slotInDock)) {
        const bool still = frame.conditions.calm() || view.geometry().isClickMode;
        const CharmChain::Step chain =
            chain_.step(pose_.angle, dt, still ? CharmChain::Moves::still : CharmChain::Moves::freely,
                        chainLagFactor(design));
        pose_.chainLag = chain.lag;
        // Comes after both branches because each of them assigns settled afresh; a chain still
        // moving keeps the loop running.
        outcome.settled = outcome.settled && chain.settled;
    }

    keepHandleInView(view);

    if (!finite()) {
        // Nothing should ever get here; if it does, the light hangs still rather than vanishing.
        *this = LightMotion{};
        outcome.settled = true;
    }

    const bool driftSettled =
        std::abs(pose_.hoverDrift - driftGoal_) < 0.02 && std::abs(driftVelocity_) < 0.05;
    if (outcome.settled && driftSettled && !frame.measuring) {
        pose_.hoverDrift = driftGoal_;
        driftVelocity_ = 0;
        // A held light rests at its targets, which may be far from zero, so only a free one is
        // snapped to exact rest. The snap removes leftovers below the thresholds, such as a
        // stretch of 0.1.
        if (!frame.following) {
            pose_.stretch = pose_.angle = pose_.swingAngle = 0;
            pose_.chainLag = {};
            pose_.handleOffset = knob_ = knobVelocity_ = {};
            swingVelocity_ = 0;
        }
        outcome.cameToRest = true;
    }
    return outcome;
}

void LightMotion::followTargets(Seconds dt, Outcome& outcome) {
    // The exponential share makes the easing independent of the frame rate. A frame of 1/60 s
    // closes 1 - exp(-0.417), about 34 percent of the distance; two of them close about 57
    // percent, as one frame of 1/30 s does.
    const double share = 1 - std::exp(-dt / followTime);
    const auto close = [share](double& value, double target) { value += share * (target - value); };
    close(pose_.stretch, targets_.stretch);
    close(pose_.angle, targets_.angle);
    close(pose_.leverPull, targets_.lever);
    close(knob_.x, targets_.knob.x);
    close(knob_.y, targets_.knob.y);
    // The swing has no target of its own, so it shrinks toward zero by the same share.
    pose_.swingAngle *= 1 - share;
    swingVelocity_ = 0;
    outcome.settled =
        std::abs(pose_.swingAngle) < 0.003 && std::abs(targets_.stretch - pose_.stretch) < 0.1 &&
        std::abs(targets_.angle - pose_.angle) < 0.001 && std::abs(targets_.knob.x - knob_.x) < 0.1 &&
        std::abs(targets_.knob.y - knob_.y) < 0.1 && std::abs(targets_.lever - pose_.leverPull) < 0.1;
}

void LightMotion::spring(Seconds dt, const ViewGeometry& view, const Frame& frame, Outcome& outcome) {
    const SwingPhysics& p = frame.physics;
    const Design& design = view.design();
    const BulbGeometry& geometry = view.geometry();

    Spring stretch{p.stretchSpring, p.stretchDamping};
    if (design.pullDipPoints()) {
        // With critical damping at 2 x sqrt(stiffness), this is three quarters of it: stiffness
        // 100 gives 15 against 20, a slight overshoot. The max keeps a negative stiffness from
        // turning into NaN.
        stretch.damping = 1.5 * std::sqrt(std::max(0.0, p.stretchSpring));
    } else if (!geometry.cordPullTravel) {
        stretch = {p.dipSpring, p.dipDamping};
    }
    double rise = riseWithoutShare;
    // The share is limited by the cord left to shorten, but never falls below 6. With 20 points of
    // cord to spare, a share of 0.5 and a maxDip of 60, the rise is min(20, 30) = 20; with only 4
    // to spare it is 6.
    if (p.riseShare) {
        rise = std::max(riseWithoutShare, std::min(geometry.restCordLength - geometry.shortestCordLength,
                                                   *p.riseShare * geometry.maxDip));
    }
    // Calm, the lean comes back without overshoot.
    const Pendulum lean{p.leanSpeed, frame.conditions.calm() ? 1 : p.leanDamping};
    const Spring handle{p.handleSpring.value_or(design.handleSpring),
                        p.handleDamping.value_or(design.handleDamping)};
    const Pendulum swing{p.swingSpeed, p.swingDamping};

    SpringState stretchState{pose_.stretch, stretchVelocity_};
    SpringState leverState{pose_.leverPull, leverVelocity_};
    SpringState angleState{pose_.angle, angleVelocity_};
    SpringState knobXState{knob_.x, knobVelocity_.x};
    SpringState knobYState{knob_.y, knobVelocity_.y};
    SpringState swingState{pose_.swingAngle, swingVelocity_};
    const Seconds h = dt / subStepsPerFrame;
    for (int i = 0; i < subStepsPerFrame; ++i) {
        stretchState = stretch.step(stretchState, 0, h);
        // The clamp holds the light but leaves its velocity.
        stretchState.position = clampNumber(stretchState.position, -rise, geometry.maxDip);
        leverState = lever.step(leverState, 0, h);
        angleState = lean.step(angleState, h);
        knobXState = handle.step(knobXState, 0, h);
        knobYState = handle.step(knobYState, 0, h);
        swingState = swing.step(swingState, h);
    }
    // Without a slot a leftover lever pull is dropped at once, so it cannot delay the settling of
    // the others.
    if (!design.slot) leverState = {};

    pose_.stretch = stretchState.position;
    stretchVelocity_ = stretchState.velocity;
    pose_.leverPull = leverState.position;
    leverVelocity_ = leverState.velocity;
    pose_.angle = angleState.position;
    angleVelocity_ = angleState.velocity;
    knob_ = {knobXState.position, knobYState.position};
    knobVelocity_ = {knobXState.velocity, knobYState.velocity};
    pose_.swingAngle = swingState.position;
    swingVelocity_ = swingState.velocity;

    // Position and velocity are both tested, since a spring passing through zero at speed is not
    // at rest.
    outcome.springsSettled = std::abs(pose_.stretch) < 0.2 && std::abs(stretchVelocity_) < 2 &&
                             std::abs(pose_.angle) < 0.003 && std::abs(angleVelocity_) < 0.02 &&
                             std::abs(pose_.leverPull) < 0.2 && std::abs(leverVelocity_) < 2 &&
                             length(knob_) < 0.3 && length(knobVelocity_) < 3;
    outcome.settled =
        outcome.springsSettled && std::abs(pose_.swingAngle) < 0.003 && std::abs(swingVelocity_) < 0.02;
}

void LightMotion::keepHandleInView(const ViewGeometry& view) {
    if (!view.showsPullString()) {
        knob_ = pose_.handleOffset = {};
        pose_.swingAngle = 0;
        return;
    }
    knob_ = view.clampHandleOffset(pose_, knob_, handleMargin);
    // Written before the swing is clamped, because clampSwingAngle() receives the pose with the
    // handle in it.
    pose_.handleOffset = knob_;
    const double kept = view.clampSwingAngle(pose_, pose_.swingAngle, handleMargin);
    // A swing stopped at the edge loses its velocity, so it does not keep pressing outward on the
    // next frames.
    if (kept != pose_.swingAngle) swingVelocity_ = 0;
    pose_.swingAngle = kept;
}

// A new position or velocity belongs in this list, or a NaN in it would pass step()'s check
// unnoticed.
bool LightMotion::finite() const {
    for (const double value :
         {pose_.stretch, pose_.angle, pose_.handleOffset.x, pose_.handleOffset.y, pose_.hoverDrift,
          pose_.swingAngle, pose_.chainLag.chillies, pose_.chainLag.lemon, pose_.leverPull, driftVelocity_,
          stretchVelocity_, angleVelocity_, swingVelocity_, leverVelocity_, knob_.x, knob_.y, knobVelocity_.x,
          knobVelocity_.y}) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace pelm
