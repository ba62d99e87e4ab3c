#pragma once

// Springs and pendulums as values: a state goes in with a time step and the next state comes out.
// Each step is semi-implicit Euler: the velocity moves first and its new value moves the position.
//
//     constexpr Spring hoverDrift{.stiffness = 81, .damping = 18};  // critically damped
//     drift = hoverDrift.advanced(drift, driftGoal, dt);

#include "platform/clock.h"

namespace pelm {

struct SpringState {
    double position = 0;
    double velocity = 0;
    friend bool operator==(const SpringState&, const SpringState&) = default;
};

// The frame loop's sub-steps in every frame.
inline constexpr int subStepsPerFrame = 4;

// A linear spring: acceleration = -stiffness x (position - goal) - damping x (velocity - goal velocity).
struct Spring {
    double stiffness = 0;  // per second squared
    double damping = 0;    // per second

    // One sub-step of h seconds toward a goal that moves at goalVelocity.
    SpringState step(SpringState state, double goal, Seconds h, double goalVelocity = 0) const;
    // A whole frame: subStepsPerFrame sub-steps of dt / subStepsPerFrame.
    SpringState advanced(SpringState state, double goal, Seconds dt) const;
};

// A pendulum about the vertical: acceleration = -speed² x sin(angle) - 2 x dampingRatio x speed x velocity.
struct Pendulum {
    double speed = 0;         // natural angular frequency, rad/s
    double dampingRatio = 0;  // 1 is critically damped

    SpringState step(SpringState state, Seconds h) const;
};

}  // namespace pelm
