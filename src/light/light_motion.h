#pragma once

// The light's motion: the pose it shows and every spring of the frame loop, stepped by the time given.
// The gesture sets where the hand wants the light (the targets); while the hand holds it the pose eases
// there, and otherwise springs and pendulums bring it back to rest.
//
// Nothing here touches a window: the caller runs step() once per frame and shows pose().

#include <optional>

#include "designs/swing_physics.h"
#include "light/charm_chain.h"
#include "light/drag_targets.h"
#include "light/light_pose.h"
#include "light/spring.h"
#include "light/view_geometry.h"
#include "platform/clock.h"

namespace pelm {

// Turns the frame clock's time stamps into the time each frame covers.
class FrameTimer {
  public:
    // The first frame after a restart covers one frame at 60 per second.
    Seconds elapsed(Seconds timestamp);
    void restart() { last_.reset(); }

  private:
    std::optional<Seconds> last_;
};

class LightMotion {
  public:
    // What one frame depends on besides the view.
    struct Frame {
        SwingPhysics physics;    // the motion tuning in force, fetched once per frame
        bool following = false;  // the hand holds the light: the pose eases to the targets
        MotionConditions conditions;
        bool measuring = false;  // frames are being timed: never come to rest
    };

    struct Outcome {
        // Dip, lean, lever and handle are within their rest thresholds (the swing may still move).
        bool springsSettled = false;
        // Everything but the hover drift is.
        bool settled = false;
        // The light came to rest this frame: stop the frame loop. Unless the hand held it, the pose is
        // exactly rest now.
        bool cameToRest = false;
    };

    // The shortest and longest time one frame integrates: a stall must not fling the light.
    static constexpr Seconds shortestFrame = 1.0 / 240;
    static constexpr Seconds longestFrame = 1.0 / 30;

    const LightPose& pose() const { return pose_; }
    const MotionTargets& targets() const { return targets_; }
    // The pull handle's offset from rest as the springs move it; the pose shows it kept inside the view.
    Point knobOffset() const { return knob_; }
    double stretchVelocity() const { return stretchVelocity_; }
    double swingVelocity() const { return swingVelocity_; }
    double driftGoal() const { return driftGoal_; }

    // Where the pointer draws the light sideways while it hovers.
    void setDriftGoal(double goal);
    // A pull starts from the light's current pose: the targets take it and every velocity stops.
    void grab();
    // The targets take the current pose; velocities go on.
    void holdPose();
    void follow(const MotionTargets& targets);
    // The hand lets go: the pose springs back from where it is, the pull string swinging at the given
    // velocity (see releaseSwingVelocity).
    void letGo(double swingVelocity);
    // A click's small downward bounce.
    void bounce();

    // The frame loop starts: the charm chain is picked up where the pose shows it.
    void start(const Design& design);
    // The frame loop stops: stretch, lean and swing stop moving.
    void stop();
    // A new layout: the pose (but the hover drift and the chain) and its motion back to rest.
    void reset();
    // A new design is shown: the pose back to rest, but the hover drift.
    void clearPose();
    // The handle back at rest and still, as after a change of swing.
    void resetHandle();
    // The pose and the handle set at once and held still there, as for a picture; letGo() swings from it.
    void place(const LightPose& pose, Point knobOffset);

    // One frame covering `elapsed` seconds, kept within shortestFrame and longestFrame.
    Outcome step(Seconds elapsed, const ViewGeometry& view, const Frame& frame);

  private:
    void followTargets(Seconds dt, Outcome& outcome);
    void spring(Seconds dt, const ViewGeometry& view, const Frame& frame, Outcome& outcome);
    void keepHandleInView(const ViewGeometry& view);
    bool finite() const;

    LightPose pose_;
    MotionTargets targets_;
    double driftGoal_ = 0;
    double driftVelocity_ = 0;
    // The pose holds the positions; these are their velocities.
    double stretchVelocity_ = 0;
    double angleVelocity_ = 0;
    double swingVelocity_ = 0;
    double leverVelocity_ = 0;
    Point knob_;
    Point knobVelocity_;
    CharmChain chain_;
};

}  // namespace pelm
