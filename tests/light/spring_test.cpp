// Springs and pendulums, against values worked out by hand, and against numbers no frame could carry.

#include "light/spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace pelm;

TEST(Spring, ASubStepMovesTheVelocityFirstAndThePositionWithTheNewVelocity) {
    const Spring spring{.stiffness = 100, .damping = 10};
    // v = 0 + 0.01 x (-100 x 1 - 10 x 0) = -1; x = 1 + 0.01 x -1 = 0.99.
    SpringState s = spring.step({1, 0}, 0, 0.01);
    EXPECT_DOUBLE_EQ(s.velocity, -1);
    EXPECT_DOUBLE_EQ(s.position, 0.99);
    // v = -1 + 0.01 x (-99 + 10) = -1.89; x = 0.99 - 0.0189 = 0.9711.
    s = spring.step(s, 0, 0.01);
    EXPECT_DOUBLE_EQ(s.velocity, -1.89);
    EXPECT_DOUBLE_EQ(s.position, 0.9711);

    // Toward a goal of 3 that moves at 2 per second, from 1 at rest: v = 0.01 x (200 + 20) = 2.2.
    s = spring.step({1, 0}, 3, 0.01, 2);
    EXPECT_DOUBLE_EQ(s.velocity, 2.2);
    EXPECT_DOUBLE_EQ(s.position, 1.022);
}

TEST(Spring, AFrameIsFourSubSteps) {
    constexpr Spring hoverDrift{.stiffness = 81, .damping = 18};
    SpringState byHand{0, 0};
    for (int i = 0; i < 4; ++i) byHand = hoverDrift.step(byHand, 10, 1.0 / 240);
    EXPECT_EQ(hoverDrift.advanced({0, 0}, 10, 1.0 / 60), byHand);
    // The first sub-step by hand: v = 810 / 240 = 3.375, x = 3.375 / 240.
    const SpringState first = hoverDrift.step({0, 0}, 10, 1.0 / 240);
    EXPECT_DOUBLE_EQ(first.velocity, 3.375);
    EXPECT_DOUBLE_EQ(first.position, 3.375 / 240);
}

TEST(Spring, TheCriticallyDampedDriftArrivesWithoutOvershoot) {
    constexpr Spring hoverDrift{.stiffness = 81, .damping = 18};
    SpringState drift;
    double largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        drift = hoverDrift.advanced(drift, 10, 1.0 / 60);
        largest = std::max(largest, drift.position);
    }
    EXPECT_LE(largest, 10);
    EXPECT_NEAR(drift.position, 10, 0.02);  // one second: 10 x (1 + 9) x e^-9 is 0.012
}

TEST(Pendulum, ItPullsWithTheSineOfItsAngle) {
    const Pendulum pendulum{.speed = 2, .dampingRatio = 0.5};
    // From a right angle at rest: v = 0.1 x (-4 x sin(pi/2)) = -0.4; x = pi/2 - 0.04.
    const SpringState s = pendulum.step({std::numbers::pi / 2, 0}, 0.1);
    EXPECT_DOUBLE_EQ(s.velocity, -0.4);
    EXPECT_DOUBLE_EQ(s.position, std::numbers::pi / 2 - 0.04);
    // Damping: 2 x 0.5 x 2 = 2 per second on the velocity. From 0 at 1 rad/s: v = 1 - 0.1 x 2 = 0.8.
    EXPECT_DOUBLE_EQ(pendulum.step({0, 1}, 0.1).velocity, 0.8);
}

TEST(Spring, NumbersNoFrameCanCarryStayFiniteAndComeToRest) {
    // A design may scale a spring by up to 100000: far stiffer than a sub-step of 1/120 s can follow.
    for (const Spring spring : {Spring{4e7, 30}, Spring{400, 1.7e6}, Spring{4e7, 1.7e6}}) {
        SpringState s{10, 0};
        for (int frame = 0; frame < 600; ++frame) {
            s = spring.advanced(s, 0, 1.0 / 30);
            ASSERT_TRUE(std::isfinite(s.position) && std::isfinite(s.velocity));
            ASSERT_LE(std::abs(s.position), 10.0001);
        }
        if (spring.damping < 1e6) {
            EXPECT_NEAR(s.position, 0, 0.01);
        }
    }
    const Pendulum whirl{.speed = 1e5, .dampingRatio = 1e5};
    SpringState angle{0.5, 0};
    for (int frame = 0; frame < 600; ++frame) angle = whirl.step(angle, 1.0 / 120);
    EXPECT_TRUE(std::isfinite(angle.position));
    EXPECT_LE(std::abs(angle.position), 0.5);

    // A negative spring or damping would push the light away for ever: it counts as none.
    SpringState pushed{1, 0};
    for (int frame = 0; frame < 600; ++frame) pushed = Spring{-400, -30}.advanced(pushed, 0, 1.0 / 60);
    EXPECT_EQ(pushed, (SpringState{1, 0}));
}

TEST(Spring, ATimeStepThatIsNoTimeChangesNothing) {
    const Spring spring{.stiffness = 100, .damping = 10};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double h : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(spring.step({1, 2}, 0, h), (SpringState{1, 2}));
        EXPECT_EQ(spring.advanced({1, 2}, 0, h), (SpringState{1, 2}));
        EXPECT_EQ((Pendulum{2, 0.5}.step({1, 2}, h)), (SpringState{1, 2}));
    }
    // A goal that is not a number holds the spring where it is.
    EXPECT_DOUBLE_EQ(spring.step({1, 0}, nan, 0.01).position, 1);
}
