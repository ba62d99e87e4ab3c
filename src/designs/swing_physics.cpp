/*
 * Keeps the motion constants of the three swing presets in one compile-time table and hands them
 * out as records of plain numbers. One function copies a preset's column into a record, and the
 * other multiplies a copy of that record by a design's factors. Both return new values and change
 * no shared state, so the order of calls matters only in that scaling starts from a record already
 * filled.
 */
#include "designs/swing_physics.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace pelm {
namespace {

// Fifteen parameters, each for stiff, natural and loose; dipSpring is the constant 400 and not a row.
// In the last three rows a 0 stands for an absent value.
constexpr std::array<std::array<double, 3>, 15> swingPhysicsTable{{
    {0.1, 0.28, 0.4},                                                  // dipShare
    {484, 484, 300},                                                   // stretchSpring
    {44, 22, 15},                                                      // stretchDamping
    {40, 30, 17.4},                                                    // dipDamping
    {0, 0.05235987755982988, 0.15707963267948966},                     // minSwing: 0, 3, 9 degrees
    {0, 0.13962634015954636, 0.2617993877991494},                      // maxSwing: 0, 8, 15 degrees
    {8.4, 8.4, 7},                                                     // swingSpeed
    {1, 0.28, 0.12},                                                   // swingDamping
    {0, 0.35, 0.6},                                                    // leanShare
    {0.008726646259971648, 0.11344640137963143, 0.20943951023931953},  // maxLean: 0.5, 6.5, 12 degrees
    {6, 6, 3.4},                                                       // leanSpeed
    {1, 0.28, 0.27},                                                   // leanDamping
    {576, 0, 0},                                                       // handleSpring
    {48, 0, 0},                                                        // handleDamping
    {0, 0, 0.5},                                                       // riseShare
}};

// For a spring of 400 per s², critical damping is 2 · √400 = 40 per s. The stiff dipDamping is
// exactly that, while 30 and 17.4 lie below it and let the dip overshoot.
constexpr double dipSpringOfEveryPreset = 400;

// The exact comparison works because the table holds a literal 0. Use it only on the last three
// rows: a 0 in minSwing or leanShare is a real value and must stay one.
std::optional<double> presentUnlessZero(double value) {
    if (value == 0) return std::nullopt;
    return value;
}

}  // namespace

// The enumerator's value is the column, so SwingPreset must count stiff, natural, loose from 0;
// the array access has no range check. Rows are found by position, so moving a table row means
// changing its index here too. Natural, column 1, gets dipShare 0.28 and no handleSpring.
SwingPhysics SwingPhysics::of(SwingPreset preset) {
    const auto column = static_cast<std::size_t>(preset);
    const auto row = [&](std::size_t index) { return swingPhysicsTable[index][column]; };
    SwingPhysics physics;
    physics.dipShare = row(0);
    physics.stretchSpring = row(1);
    physics.stretchDamping = row(2);
    physics.dipSpring = dipSpringOfEveryPreset;
    physics.dipDamping = row(3);
    physics.minSwing = row(4);
    physics.maxSwing = row(5);
    physics.swingSpeed = row(6);
    physics.swingDamping = row(7);
    physics.leanShare = row(8);
    physics.maxLean = row(9);
    physics.leanSpeed = row(10);
    physics.leanDamping = row(11);
    physics.handleSpring = presentUnlessZero(row(12));
    physics.handleDamping = presentUnlessZero(row(13));
    physics.riseShare = presentUnlessZero(row(14));
    return physics;
}

SwingPhysics SwingPhysics::scaled(const std::optional<designfile::SwingScale>& factors) const {
    if (!factors) return *this;
    SwingPhysics physics = *this;
    physics.dipSpring *= factors->dipSpring.value_or(1);
    physics.dipDamping *= factors->dipDamping.value_or(1);
    physics.leanShare *= factors->leanShare.value_or(1);
    physics.leanSpeed *= factors->leanSpeed.value_or(1);
    physics.leanDamping *= factors->leanDamping.value_or(1);
    // The factor file gives degrees and the record holds radians. The cap applies even without a
    // maxLean factor: a 12 degree lean with maxLeanDegrees 10 becomes 10, and with a factor of 2
    // and a cap of 20 it becomes 20, not 24.
    const double cap =
        factors->maxLeanDegrees ? *factors->maxLeanDegrees * std::numbers::pi / 180 : std::numbers::pi / 2;
    physics.maxLean = std::min(maxLean * factors->maxLean.value_or(1), cap);
    // Replaced rather than multiplied, since stiff and natural have no riseShare to multiply.
    if (factors->riseShare) physics.riseShare = factors->riseShare;
    return physics;
}

}  // namespace pelm
