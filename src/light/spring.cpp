#include "light/spring.h"

#include <cmath>

#include "platform/geometry.h"

namespace pelm {
namespace {

// Semi-implicit Euler stays stable while h² x stiffness + 2 x h x damping is below 4; keeping it under 2
// also keeps the motion looking like the spring it is.
constexpr double steadyLoad = 2;
// A design's numbers may ask for a spring far stiffer than a frame can show. Its step is cut into at most
// this many pieces, and beyond that the spring is softened to the stiffest the pieces can carry.
constexpr int mostPieces = 64;

double nonNegative(double value) {
    return std::isfinite(value) && value > 0 ? value : 0;
}

struct Plan {
    int pieces = 1;
    double stiffness = 0;
    double damping = 0;
};

// How to cross h seconds steadily with these constants.
Plan planFor(double stiffness, double damping, Seconds h) {
    Plan plan{1, nonNegative(stiffness), nonNegative(damping)};
    const auto load = [&](Seconds piece) {
        return piece * piece * plan.stiffness + 2 * piece * plan.damping;
    };
    while (plan.pieces < mostPieces && load(h / plan.pieces) > steadyLoad) plan.pieces *= 2;
    const double left = load(h / plan.pieces);
    if (left > steadyLoad) {
        plan.stiffness *= steadyLoad / left;
        plan.damping *= steadyLoad / left;
    }
    return plan;
}

// A time step from outside: not negative, and nothing for NaN or infinity.
Seconds saneStep(Seconds h) {
    return std::isfinite(h) && h > 0 ? h : 0;
}

}  // namespace

SpringState Spring::step(SpringState state, double goal, Seconds h, double goalVelocity) const {
    h = saneStep(h);
    goal = finiteOr(goal, state.position);
    goalVelocity = finiteOr(goalVelocity, 0);
    const Plan plan = planFor(stiffness, damping, h);
    const Seconds piece = h / plan.pieces;
    for (int i = 0; i < plan.pieces; ++i) {
        state.velocity += piece * (-plan.stiffness * (state.position - goal) -
                                   plan.damping * (state.velocity - goalVelocity));
        state.position += piece * state.velocity;
    }
    return state;
}

SpringState Spring::advanced(SpringState state, double goal, Seconds dt) const {
    const Seconds h = saneStep(dt) / subStepsPerFrame;
    for (int i = 0; i < subStepsPerFrame; ++i) state = step(state, goal, h);
    return state;
}

SpringState Pendulum::step(SpringState state, Seconds h) const {
    h = saneStep(h);
    const double omega = nonNegative(speed);
    const Plan plan = planFor(omega * omega, 2 * nonNegative(dampingRatio) * omega, h);
    const Seconds piece = h / plan.pieces;
    for (int i = 0; i < plan.pieces; ++i) {
        state.velocity +=
            piece * (-plan.stiffness * std::sin(state.position) - plan.damping * state.velocity);
        state.position += piece * state.velocity;
    }
    return state;
}

}  // namespace pelm
