#pragma once

// What a drag asks of the light: the pointer's travel, softened, becomes the stretch of the cord, the
// lean and the handle's offset that the frame loop then follows; and how far a pull must go to count.

#include "designs/swing_physics.h"
#include "light/motion_tuning.h"
#include "light/view_geometry.h"

namespace pelm {

// Where a drag wants the light.
struct MotionTargets {
    double stretch = 0;
    double angle = 0;
    Point knob;  // the handle's offset from rest
    double lever = 0;
    friend bool operator==(const MotionTargets&, const MotionTargets&) = default;
};

// What the targets of a drag depend on besides the pointer.
struct DragSetting {
    ViewGeometry view;
    SwingPhysics physics;  // the motion tuning in force
    MotionConditions conditions;
};

// How far the hand can pull: the cord's pull travel, else 0.7 of the deepest dip.
double pullTravel(const BulbGeometry& geometry);
// A distance softened toward the travel: like the distance for short pulls, never reaching the travel.
double softenedPull(double distance, double travel);
// The drag, in content points, at which a pull counts: never under 25 screen points.
double pullThreshold(const ViewGeometry& view);
// The lean toward the pointer: its angle from the cord's top, limited softly to the lean limit.
double leanAngle(double sideways, double stretch, const DragSetting& setting);
// The targets of a drag `pulledDown` content points down and `sideways` to the right.
MotionTargets dragTargets(double pulledDown, double sideways, const DragSetting& setting);

}  // namespace pelm
