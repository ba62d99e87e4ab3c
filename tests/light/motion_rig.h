#pragma once

// A light with no window: a design, its geometry, the motion and the gesture, driven frame by frame the
// way the frame loop drives them, at 60 frames per second.

#include <optional>

#include "light/bulb_geometry.h"
#include "light/drag_targets.h"
#include "light/light_motion.h"
#include "light/motion_tuning.h"
#include "light/pull_gesture.h"
#include "light/release_swing.h"
#include "light/view_geometry.h"

namespace lightfixture {

struct MotionRig {
    explicit MotionRig(pelm::Design shown, pelm::ClickMode click = pelm::ClickMode::off)
        : design(std::move(shown)), clickMode(click) {
        relayout();
    }

    pelm::Design design;
    pelm::ClickMode clickMode;
    pelm::SwingPreset preset = pelm::SwingPreset::natural;
    pelm::MotionConditions conditions;
    pelm::BulbGeometry geometry;
    pelm::Size viewSize;
    pelm::LightMotion motion;
    pelm::PullGesture gesture;
    bool measuring = false;
    double frameTime = 1.0 / 60;

    void relayout() {
        pelm::setCurrentSwingPreset(preset);
        geometry = pelm::BulbGeometry::of(design, clickMode);
        viewSize = view().preferredSize();
        motion.reset();
    }
    void setPreset(pelm::SwingPreset chosen) {
        preset = chosen;
        relayout();
    }

    pelm::ViewGeometry view() const { return {design, geometry, 1, viewSize}; }
    pelm::SwingPhysics physics() const {
        return pelm::motionTuning(design, clickMode, conditions.reduceMotion, preset);
    }
    pelm::DragSetting setting() const { return {view(), physics(), conditions}; }

    pelm::LightMotion::Outcome frame(double seconds = 1.0 / 60) {
        const pelm::LightMotion::Frame inputs{physics(), gesture.mode() == pelm::PullGesture::Mode::pulling,
                                              conditions, measuring};
        return motion.step(seconds, view(), inputs);
    }

    // A press at `from`, drags in `steps` frames to `to`, and holds there until the pose has followed.
    void dragTo(pelm::Point from, pelm::Point to, int steps = 10) {
        if (gesture.press(from, {}, clickMode, 60) == pelm::PullGesture::Mode::pulling) motion.grab();
        motion.start(design);
        for (int i = 1; i <= steps; ++i) {
            const double share = double(i) / steps;
            if (auto drag = gesture.pullTo(from + (to - from) * share, setting()))
                motion.follow(drag->targets);
            frame();
        }
        for (int i = 0; i < 30; ++i) frame();
    }

    pelm::PullGesture::Release letGo(pelm::Point at) {
        const auto release = gesture.release(at, 1, setting());
        if (release.ended == pelm::PullGesture::Mode::pulling)
            motion.letGo(pelm::releaseSwingVelocity(motion.pose(), motion.knobOffset(), setting()));
        return release;
    }

    // Frames until the light comes to rest; the seconds that took, or nothing within the limit.
    std::optional<double> secondsToRest(double limit = 20) {
        double t = 0;
        while (t < limit) {
            t += frameTime;
            if (frame(frameTime).cameToRest) return t;
        }
        return std::nullopt;
    }
};

}  // namespace lightfixture
