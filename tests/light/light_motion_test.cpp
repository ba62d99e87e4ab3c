// The frame loop's motion: the light follows the hand, springs back, swings and comes to rest, in
// frames of a given time; and what a release gives it.

#include "light/light_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "light_fixture.h"
#include "motion_rig.h"

using namespace pelm;
using lightfixture::LightTest;
using lightfixture::MotionRig;

namespace {

class LightMotionTest : public LightTest {};

constexpr double degree = std::numbers::pi / 180;

// The rig after a drag from (500, 800) to `to` and the release there.
MotionRig pulledAndLetGo(Design design, SwingPreset preset, Point to) {
    MotionRig rig(std::move(design));
    rig.setPreset(preset);
    rig.dragTo({500, 800}, to);
    rig.letGo(to);
    return rig;
}

}  // namespace

TEST_F(LightMotionTest, AFrameCoversTheTimeSinceTheLastWithinLimits) {
    FrameTimer timer;
    EXPECT_DOUBLE_EQ(timer.elapsed(100), 1.0 / 60);  // the first frame after a start
    EXPECT_DOUBLE_EQ(timer.elapsed(100.5), 0.5);
    timer.restart();
    EXPECT_DOUBLE_EQ(timer.elapsed(200), 1.0 / 60);

    // A stall of half a second integrates 1/30 s, a very fast display 1/240 s, and a frame of no time
    // or of nonsense the same 1/240 s.
    const auto driftAfter = [](Seconds elapsed) {
        MotionRig rig(lightfixture::pullString());
        rig.motion.setDriftGoal(10);
        rig.motion.step(elapsed, rig.view(), {rig.physics(), false, {}, false});
        return rig.motion.pose().hoverDrift;
    };
    EXPECT_DOUBLE_EQ(driftAfter(0.5), driftAfter(1.0 / 30));
    EXPECT_DOUBLE_EQ(driftAfter(1e9), driftAfter(1.0 / 30));
    EXPECT_DOUBLE_EQ(driftAfter(1.0 / 480), driftAfter(1.0 / 240));
    EXPECT_DOUBLE_EQ(driftAfter(0), driftAfter(1.0 / 240));
    EXPECT_DOUBLE_EQ(driftAfter(-1), driftAfter(1.0 / 240));
    EXPECT_DOUBLE_EQ(driftAfter(std::numeric_limits<double>::quiet_NaN()), driftAfter(1.0 / 240));
    EXPECT_LT(driftAfter(1.0 / 240), driftAfter(1.0 / 30));
}

TEST_F(LightMotionTest, TheHeldLightEasesTowardTheHand) {
    MotionRig rig(lightfixture::object());
    rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
    rig.motion.grab();
    rig.motion.follow({10, 0.05, {}, 0});
    rig.frame(1.0 / 60);
    // Each frame closes the share 1 - e^(-dt / 0.04) of the way.
    const double share = 1 - std::exp(-(1.0 / 60) / 0.04);
    EXPECT_DOUBLE_EQ(rig.motion.pose().stretch, 10 * share);
    EXPECT_DOUBLE_EQ(rig.motion.pose().angle, 0.05 * share);
    rig.frame(1.0 / 60);
    EXPECT_DOUBLE_EQ(rig.motion.pose().stretch, 10 * share + (10 - 10 * share) * share);

    // A pull that holds still stops the loop but keeps its pose.
    LightMotion::Outcome outcome;
    for (int i = 0; i < 120 && !outcome.cameToRest; ++i) outcome = rig.frame();
    EXPECT_TRUE(outcome.cameToRest);
    EXPECT_NEAR(rig.motion.pose().stretch, 10, 0.1);

    // Nonsense targets are not followed.
    rig.motion.follow({std::nan(""), 0, {}, 0});
    EXPECT_DOUBLE_EQ(rig.motion.targets().stretch, 10);
}

TEST_F(LightMotionTest, AReleasedPullComesToRestInThePresetsTime) {
    // Stiff eases back with no swing; natural settles in about 2 seconds and loose swings for about 5.
    struct Case {
        SwingPreset preset;
        double shortest, longest;
    };
    for (const Case c : {Case{SwingPreset::stiff, 0.1, 1}, Case{SwingPreset::natural, 1.5, 2.5},
                         Case{SwingPreset::loose, 4, 6}}) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        MotionRig rig = pulledAndLetGo(lightfixture::pullString(), c.preset, {530, 650});
        const bool swings = c.preset != SwingPreset::stiff;
        EXPECT_EQ(rig.motion.swingVelocity() != 0, swings);
        const auto seconds = rig.secondsToRest();
        ASSERT_TRUE(seconds);
        EXPECT_GE(*seconds, c.shortest);
        EXPECT_LE(*seconds, c.longest);
        EXPECT_EQ(rig.motion.pose(), LightPose{});
        EXPECT_EQ(rig.motion.knobOffset(), Point{});
    }
}

TEST_F(LightMotionTest, TheLightRisesNoFurtherThanItsRiseLimit) {
    // Hardly any damping: the stretch would fly back as far as it was pulled.
    designfile::SwingScale bouncy;
    bouncy.dipDamping = 0.01;
    Design d = lightfixture::object();
    d.swingAll = bouncy;
    for (const auto& [preset, limit] :
         {std::pair{SwingPreset::natural, 6.0}, std::pair{SwingPreset::loose, 10.0}}) {
        // Loose has a rise share of half the dip: min(29.5 - 10, 0.5 x 20) = 10.
        MotionRig rig = pulledAndLetGo(d, preset, {500, 500});
        double highest = 0, deepest = 0;
        for (int i = 0; i < 120; ++i) {
            rig.frame();
            highest = std::min(highest, rig.motion.pose().stretch);
            deepest = std::max(deepest, rig.motion.pose().stretch);
        }
        EXPECT_DOUBLE_EQ(highest, -limit);
        EXPECT_LE(deepest, rig.geometry.maxDip);
    }
}

TEST_F(LightMotionTest, CalmTheLeanReturnsWithoutOvershootAndTheChainHangsStraight) {
    for (const bool reduceMotion : {false, true}) {
        MotionRig rig(lightfixture::chain());
        rig.conditions.reduceMotion = reduceMotion ? ReduceMotion::on : ReduceMotion::off;
        rig.conditions.savingPower = !reduceMotion;
        rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
        rig.motion.grab();
        rig.motion.start(rig.design);
        rig.motion.follow({5, 0.1, {}, 0});
        for (int i = 0; i < 30; ++i) rig.frame();
        rig.letGo({0, 0});
        EXPECT_DOUBLE_EQ(rig.motion.swingVelocity(), 0);
        double lowest = 1;
        for (int i = 0; i < 300; ++i) {
            rig.frame();
            lowest = std::min(lowest, rig.motion.pose().angle);
            EXPECT_EQ(rig.motion.pose().chainLag, ChainLag{});
        }
        EXPECT_GE(lowest, 0);
    }
}

TEST_F(LightMotionTest, TheChainLagsByTheDesignsLagFactor) {
    const auto largestLag = [](std::optional<double> lag) {
        Design d = lightfixture::chain();
        designfile::SwingScale factors;
        factors.lag = lag;
        d.swingAll = factors;
        MotionRig rig(d);
        rig.dragTo({500, 800}, {560, 700});
        rig.letGo({560, 700});
        double largest = 0;
        for (int i = 0; i < 120; ++i) {
            rig.frame();
            largest = std::max(largest, std::abs(rig.motion.pose().chainLag.chillies));
            EXPECT_LE(std::abs(rig.motion.pose().chainLag.lemon), 0.07);
        }
        return largest;
    };
    const double plain = largestLag(std::nullopt);
    EXPECT_GT(plain, 0.001);
    EXPECT_DOUBLE_EQ(largestLag(1), plain);
    EXPECT_GT(largestLag(2), plain * 1.5);
    EXPECT_DOUBLE_EQ(largestLag(0), 0);
}

TEST_F(LightMotionTest, ADesignWithoutAStringNeverSwings) {
    MotionRig rig(lightfixture::object());
    rig.motion.letGo(5);
    for (int i = 0; i < 10; ++i) {
        rig.frame();
        EXPECT_DOUBLE_EQ(rig.motion.pose().swingAngle, 0);
        EXPECT_EQ(rig.motion.pose().handleOffset, Point{});
    }
}

TEST_F(LightMotionTest, AHoveredLightMovesUntilItsDriftHasSettled) {
    MotionRig rig(lightfixture::object());
    rig.motion.setDriftGoal(5);
    int frames = 0;
    while (!rig.frame().cameToRest) ASSERT_LT(++frames, 600);
    EXPECT_GT(frames, 30);
    EXPECT_DOUBLE_EQ(rig.motion.pose().hoverDrift, 5);

    // While frames are being timed the loop never stops by itself.
    rig.measuring = true;
    for (int i = 0; i < 600; ++i) ASSERT_FALSE(rig.frame().cameToRest);
}

TEST_F(LightMotionTest, AFrameAfterALongPauseDoesNotFlingTheLight) {
    MotionRig paused = pulledAndLetGo(lightfixture::pullString(), SwingPreset::loose, {530, 650});
    MotionRig steady = pulledAndLetGo(lightfixture::pullString(), SwingPreset::loose, {530, 650});
    paused.frame(30);
    steady.frame(1.0 / 30);
    EXPECT_EQ(paused.motion.pose(), steady.motion.pose());
}

TEST_F(LightMotionTest, AbsurdDesignNumbersStillComeToRest) {
    designfile::SwingScale wild;
    wild.dipSpring = 100000;
    wild.leanSpeed = 100000;
    wild.leanDamping = 0.00001;
    Design d = lightfixture::object();
    d.swingAll = wild;
    d.handleSpring = 100000;
    MotionRig rig = pulledAndLetGo(d, SwingPreset::natural, {560, 600});
    for (int i = 0; i < 60; ++i) {
        rig.frame();
        ASSERT_TRUE(std::isfinite(rig.motion.pose().stretch) && std::isfinite(rig.motion.pose().angle));
        ASSERT_LE(std::abs(rig.motion.pose().angle), std::numbers::pi);
    }
    // The stiff dip settles at once; the lean, hardly damped, keeps swinging but stays bounded.
    EXPECT_NEAR(rig.motion.pose().stretch, 0, 0.2);

    // A handle far too stiff and too damped for any frame still comes back and rests.
    MotionRig stiffHandle(lightfixture::pullString());
    stiffHandle.design.handleSpring = stiffHandle.design.handleDamping = 1e5;
    stiffHandle.dragTo({500, 800}, {530, 650});
    stiffHandle.letGo({530, 650});
    EXPECT_TRUE(stiffHandle.secondsToRest(30));
    // A damping below none counts as none: the handle goes on bouncing, but no further than it was pulled.
    MotionRig pushing(lightfixture::pullString());
    pushing.design.handleDamping = -50;
    pushing.dragTo({500, 800}, {530, 650});
    const double pulled = std::hypot(pushing.motion.knobOffset().x, pushing.motion.knobOffset().y);
    pushing.letGo({530, 650});
    for (int i = 0; i < 600; ++i) {
        pushing.frame();
        const Point knob = pushing.motion.knobOffset();
        ASSERT_LE(std::hypot(knob.x, knob.y), pulled * 1.1);
    }
}

TEST_F(LightMotionTest, TheReleaseSwingFirstPeaksAtTheAmplitudeItEarned) {
    MotionRig rig(lightfixture::pullString());
    const SwingPhysics natural = rig.physics();
    LightPose pose;
    // A lift of 40 is more than the 33.6-point travel: the full 8 degrees.
    const double velocity = releaseSwingVelocity(pose, {0, -40}, rig.setting());
    EXPECT_GT(velocity, 0);  // the string hangs right of the cord: it swings right first
    SpringState swing{0, velocity};
    double peak = 0;
    const Pendulum pendulum{natural.swingSpeed, natural.swingDamping};
    for (int i = 0; i < 20000 && swing.velocity > 0; ++i) {
        swing = pendulum.step(swing, 1e-5);
        peak = std::max(peak, swing.position);
    }
    EXPECT_NEAR(peak, 8 * degree, 0.01 * degree);

    // Half the travel: 3 + 5 x 0.5 degrees, started away from the side the handle was pulled to.
    const double half = releaseSwingVelocity(pose, {5, -16.8}, rig.setting());
    EXPECT_NEAR(half / velocity, -5.5 / 8, 1e-12);

    EXPECT_DOUBLE_EQ(releaseSwingVelocity(pose, {0, -2}, rig.setting()), 0);  // barely lifted
    rig.conditions.savingPower = true;
    EXPECT_DOUBLE_EQ(releaseSwingVelocity(pose, {0, -40}, rig.setting()), 0);
    rig.conditions = {ReduceMotion::on, false};
    EXPECT_DOUBLE_EQ(releaseSwingVelocity(pose, {0, -40}, rig.setting()), 0);
    rig.conditions = {};
    rig.setPreset(SwingPreset::stiff);
    EXPECT_DOUBLE_EQ(releaseSwingVelocity(pose, {0, -40}, rig.setting()), 0);
    MotionRig object(lightfixture::object());
    EXPECT_DOUBLE_EQ(releaseSwingVelocity(pose, {0, -40}, object.setting()), 0);
}

TEST_F(LightMotionTest, MovingPiecesSwayByHowFarThePullWent) {
    MotionRig rig(lightfixture::pullString());
    LightPose pose;
    pose.stretch = 5;
    EXPECT_DOUBLE_EQ(pieceSwingStrength(pose, {0, -10}, 0, rig.view()), 10 / 33.6 + 5 / 10.0);
    EXPECT_DOUBLE_EQ(pieceSwingStrength(pose, {0, -100}, 0, rig.view()), 1);
    MotionRig chain(lightfixture::chain());
    EXPECT_DOUBLE_EQ(pieceSwingStrength(pose, {}, 30, chain.view()), 0.5);
}
