// Which swing numbers move the light: Click mode over Reduce Motion over the preset, and the design's
// factors on natural and loose only.

#include "light/motion_tuning.h"

#include <gtest/gtest.h>

#include <numbers>

#include "designs/design.h"
#include "light_fixture.h"

using namespace pelm;
using lightfixture::LightTest;

namespace {

class MotionTuningTest : public LightTest {
  protected:
    // A design that leans four times further, at most 20 degrees, and lags twice as much.
    Design design = [] {
        Design d = lightfixture::pullString();
        designfile::SwingScale factors;
        factors.maxLean = 4;
        factors.maxLeanDegrees = 20;
        factors.leanSpeed = 2;
        factors.lag = 2;
        d.swingAll = factors;
        return d;
    }();
};

constexpr double degree = std::numbers::pi / 180;

}  // namespace

TEST_F(MotionTuningTest, ClickModeMovesWithTheNaturalNumbersWhateverElseHolds) {
    const SwingPhysics natural = SwingPhysics::of(SwingPreset::natural);
    for (const auto preset : {SwingPreset::stiff, SwingPreset::natural, SwingPreset::loose}) {
        for (const auto reduce : {ReduceMotion::off, ReduceMotion::on})
            EXPECT_EQ(motionTuning(design, ClickMode::on, reduce, preset), natural);
    }
}

TEST_F(MotionTuningTest, ReduceMotionMovesWithTheStiffNumbers) {
    const SwingPhysics stiff = SwingPhysics::of(SwingPreset::stiff);
    EXPECT_EQ(motionTuning(design, ClickMode::off, ReduceMotion::on, SwingPreset::loose), stiff);
    EXPECT_DOUBLE_EQ(stiff.maxSwing, 0);  // so no release swing
    EXPECT_EQ(motionTuning(design, ClickMode::off, ReduceMotion::off, SwingPreset::stiff), stiff);
}

TEST_F(MotionTuningTest, NaturalAndLooseTakeTheDesignsFactors) {
    setCurrentSwingPreset(SwingPreset::loose);
    const SwingPhysics loose = motionTuning(design, ClickMode::off, ReduceMotion::off, SwingPreset::loose);
    EXPECT_DOUBLE_EQ(loose.maxLean, 20 * degree);  // 12 x 4 = 48 degrees, capped
    EXPECT_DOUBLE_EQ(loose.leanSpeed, 3.4 * 2);
    EXPECT_DOUBLE_EQ(loose.riseShare.value_or(0), 0.5);

    setCurrentSwingPreset(SwingPreset::natural);
    EXPECT_DOUBLE_EQ(motionTuning(design, ClickMode::off, ReduceMotion::off, SwingPreset::natural).leanSpeed,
                     12);
    // Natural takes the design's natural factors when it has them.
    designfile::SwingScale gentle;
    gentle.leanSpeed = 0.5;
    design.swingNatural = gentle;
    EXPECT_DOUBLE_EQ(motionTuning(design, ClickMode::off, ReduceMotion::off, SwingPreset::natural).leanSpeed,
                     3);
    setCurrentSwingPreset(SwingPreset::loose);
    EXPECT_DOUBLE_EQ(motionTuning(design, ClickMode::off, ReduceMotion::off, SwingPreset::loose).leanSpeed,
                     6.8);
}

TEST_F(MotionTuningTest, TheLagFactorActsOnTheChain) {
    EXPECT_DOUBLE_EQ(chainLagFactor(design), 2);
    EXPECT_DOUBLE_EQ(chainLagFactor(lightfixture::pullString()), 1);
    designfile::SwingScale none;
    design.swingNatural = none;
    EXPECT_DOUBLE_EQ(chainLagFactor(design), 1);  // natural's own factors give no lag
}
