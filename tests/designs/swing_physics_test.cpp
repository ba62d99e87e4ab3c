/*
 * Pins the numbers behind each swing preset and the way a design's own factors change them.
 * SwingPhysics::of gives a preset's record, and scaled returns a changed copy, so a test can
 * compare the result with the record it started from. Angles are written here in degrees and
 * turned into radians, the unit the record holds.
 */
#include "designs/swing_physics.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace pelm;

TEST(SwingPhysics, TheTableGivesEachPresetsColumn) {
    const SwingPhysics stiff = SwingPhysics::of(SwingPreset::stiff);
    EXPECT_DOUBLE_EQ(stiff.dipShare, 0.1);
    EXPECT_DOUBLE_EQ(stiff.dipSpring, 400);
    EXPECT_DOUBLE_EQ(stiff.maxSwing, 0);
    EXPECT_EQ(stiff.handleSpring, 576);
    EXPECT_EQ(stiff.handleDamping, 48);
    EXPECT_FALSE(stiff.riseShare);

    const SwingPhysics natural = SwingPhysics::of(SwingPreset::natural);
    EXPECT_DOUBLE_EQ(natural.stretchDamping, 22);
    EXPECT_DOUBLE_EQ(natural.dipDamping, 30);
    EXPECT_DOUBLE_EQ(natural.minSwing, 3 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(natural.maxLean, 6.5 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(natural.leanShare, 0.35);
    EXPECT_FALSE(natural.handleSpring);
    EXPECT_FALSE(natural.riseShare);

    const SwingPhysics loose = SwingPhysics::of(SwingPreset::loose);
    EXPECT_DOUBLE_EQ(loose.stretchSpring, 300);
    EXPECT_DOUBLE_EQ(loose.dipDamping, 17.4);
    EXPECT_DOUBLE_EQ(loose.maxSwing, 15 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(loose.swingSpeed, 7);
    EXPECT_DOUBLE_EQ(loose.swingDamping, 0.12);
    EXPECT_DOUBLE_EQ(loose.maxLean, 12 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(loose.leanSpeed, 3.4);
    EXPECT_DOUBLE_EQ(loose.leanDamping, 0.27);
    EXPECT_EQ(loose.riseShare, 0.5);
}

// A SwingScale with nothing set has to act as a factor of 1 throughout, not 0, which would take
// the springs away. The whole records are compared, so a field that drifts shows up too.
TEST(SwingPhysics, NoFactorsLeaveTheRecordUnchanged) {
    const SwingPhysics natural = SwingPhysics::of(SwingPreset::natural);
    EXPECT_EQ(natural.scaled(std::nullopt), natural);
    EXPECT_EQ(natural.scaled(designfile::SwingScale{}), natural);
}

TEST(SwingPhysics, FactorsMultiplyFiveFieldsAndTheLeanIsCapped) {
    const SwingPhysics loose = SwingPhysics::of(SwingPreset::loose);
    designfile::SwingScale factors;
    factors.dipSpring = 2;
    factors.dipDamping = 3;
    factors.leanShare = 0.5;
    factors.leanSpeed = 4;
    factors.leanDamping = 5;
    factors.riseShare = 0.2;
    factors.lag = 9;
    const SwingPhysics scaled = loose.scaled(factors);
    // Loose has a dip spring of 400, doubled here; its lean share of 0.6 is halved to 0.3.
    EXPECT_DOUBLE_EQ(scaled.dipSpring, 800);
    EXPECT_DOUBLE_EQ(scaled.dipDamping, 17.4 * 3);
    EXPECT_DOUBLE_EQ(scaled.leanShare, 0.3);
    EXPECT_DOUBLE_EQ(scaled.leanSpeed, 3.4 * 4);
    EXPECT_DOUBLE_EQ(scaled.leanDamping, 0.27 * 5);
    EXPECT_EQ(scaled.riseShare, 0.2);  // replaced, not multiplied
    EXPECT_DOUBLE_EQ(scaled.maxLean, loose.maxLean);
    // Everything else passes through.
    EXPECT_DOUBLE_EQ(scaled.dipShare, loose.dipShare);
    EXPECT_DOUBLE_EQ(scaled.stretchSpring, loose.stretchSpring);
    EXPECT_DOUBLE_EQ(scaled.maxSwing, loose.maxSwing);
    EXPECT_DOUBLE_EQ(scaled.swingSpeed, loose.swingSpeed);

    designfile::SwingScale capOnly;
    capOnly.maxLeanDegrees = 30;
    const SwingPhysics natural = SwingPhysics::of(SwingPreset::natural);
    const SwingPhysics capped = natural.scaled(capOnly);
    // The cap only lowers: natural leans 6.5 degrees at most, so a cap of 30 changes nothing.
    EXPECT_DOUBLE_EQ(capped.maxLean, std::min(natural.maxLean, std::numbers::pi / 6));
    EXPECT_DOUBLE_EQ(capped.leanShare, natural.leanShare);

    designfile::SwingScale hundred;
    hundred.maxLean = 100;
    // Without a cap of its own the lean still ends at a right angle: 6.5 * 100 would be 650
    // degrees.
    EXPECT_DOUBLE_EQ(natural.scaled(hundred).maxLean, std::numbers::pi / 2);

    designfile::SwingScale four;
    four.maxLean = 4;
    four.maxLeanDegrees = 20;
    // The factor comes before the cap: 12 * 4 = 48 degrees, cut to 20. Capping first would leave
    // 12 and end at 48.
    EXPECT_DOUBLE_EQ(loose.scaled(four).maxLean, 20 * std::numbers::pi / 180);
}
