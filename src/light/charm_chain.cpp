/*
 * Simulates two damped springs in a chain: the first follows a given angle, the second follows the
 * first. Seeding sets their angles, and each frame's step advances them and returns softly limited
 * lags, with the state carried over to the next frame.
 */
#include "light/charm_chain.h"

#include <algorithm>
#include <cmath>

namespace pelm {
namespace {

constexpr Spring chilliesOnCord{.stiffness = 64, .damping = 8};
constexpr Spring lemonOnChillies{.stiffness = 36, .damping = 5.4};
// Each link's visible lag is limited softly to this, radians.
constexpr double largestLag = 0.07;
constexpr double settledLag = 0.0005;
constexpr double settledSpeed = 0.005;
// A lag factor this small would make the seed's division meaningless.
constexpr double smallestSeedFactor = 0.01;

}  // namespace

void CharmChain::seed(double angle, ChainLag shown, double lagFactor) {
    top_ = angle;
    // Undoes the factor that step() applies: a shown lag of 0.02 at factor 0.5 starts 0.04 behind.
    chillies_ = {angle + shown.chillies / std::max(smallestSeedFactor, lagFactor), 0};
    lemon_ = {chillies_.position + shown.lemon, 0};
}

CharmChain::Step CharmChain::step(double angle, Seconds dt, Moves moves, double lagFactor) {
    // The lower bound on dt prevents a division by zero.
    const double topSpeed = (angle - top_) / std::max(0.001, dt);
    top_ = angle;
    if (moves == Moves::still) {
        chillies_ = {angle, 0};
        lemon_ = {angle, 0};
        return {{}, true};
    }
    const Seconds h = dt / subStepsPerFrame;
    for (int i = 0; i < subStepsPerFrame; ++i) {
        chillies_ = chilliesOnCord.step(chillies_, angle, h, topSpeed);
        lemon_ = lemonOnChillies.step(lemon_, chillies_.position, h, chillies_.velocity);
    }
    const double chilliesBehind = chillies_.position - angle;
    const double lemonBehind = lemon_.position - chillies_.position;
    Step result;
    // Small lags pass almost unchanged; 0.07 at factor 1 shows as about 0.053.
    result.lag = {largestLag * std::tanh(lagFactor * chilliesBehind / largestLag),
                  largestLag * std::tanh(lagFactor * lemonBehind / largestLag)};
    // Speeds are compared with the link above, so a chain moving along with the cord can count as
    // settled.
    result.settled = std::abs(chilliesBehind) < settledLag && std::abs(lemonBehind) < settledLag &&
                     std::abs(chillies_.velocity - topSpeed) < settledSpeed &&
                     std::abs(lemon_.velocity - chillies_.velocity) < settledSpeed;
    return result;
}

}  // namespace pelm
