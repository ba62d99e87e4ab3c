// The gesture: what a drag asks of the light, when a pull counts, clicks, Option-drags and the pull
// shortcut's pull.

#include "light/pull_gesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "light/shortcut_pull.h"
#include "light_fixture.h"
#include "motion_rig.h"

using namespace pelm;
using lightfixture::LightTest;
using lightfixture::MotionRig;
using Mode = PullGesture::Mode;

namespace {

class PullGestureTest : public LightTest {};

Modifiers option() {
    return Modifiers{Modifiers::option};
}

// Presses at the origin and drags straight down by `distance` (or up, when negative).
PullGesture::Release pullBy(MotionRig& rig, double distance) {
    rig.gesture.press({0, 0}, {}, rig.clickMode, 60);
    rig.gesture.pullTo({0, -distance}, rig.setting());
    return rig.gesture.release({0, -distance}, 1, rig.setting());
}

}  // namespace

TEST_F(PullGestureTest, APullCountsFromItsThresholdOn) {
    MotionRig rig(lightfixture::pullString());
    // The softened pull reaches 55 % of the 33.6-point travel at 33.6 x 0.55 / 0.45.
    const double threshold = pullThreshold(rig.view());
    EXPECT_DOUBLE_EQ(threshold, 33.6 * 0.55 / (1 - 0.55));
    EXPECT_FALSE(pullBy(rig, threshold - 0.001).counts);
    const auto reached = pullBy(rig, threshold);
    EXPECT_EQ(reached.ended, Mode::pulling);
    EXPECT_TRUE(reached.counts);
    EXPECT_EQ(rig.gesture.mode(), Mode::idle);

    // A travel of 100 points asks for 122.2 points of drag.
    Design long_ = lightfixture::pullString();
    long_.pullString->maxStretch = 100 / 0.7;
    EXPECT_NEAR(pullThreshold(MotionRig(long_).view()), 122.22, 0.01);

    // However little a design travels, 25 screen points are needed.
    Design shallow = lightfixture::object();
    shallow.maxDip = 1;
    MotionRig small(shallow);
    EXPECT_DOUBLE_EQ(pullThreshold(small.view()), 25);
    EXPECT_FALSE(pullBy(small, 24.9).counts);
    EXPECT_TRUE(pullBy(small, 25).counts);
    const BulbGeometry g = BulbGeometry::of(shallow, ClickMode::off);
    EXPECT_DOUBLE_EQ(pullThreshold(ViewGeometry(shallow, g, 2, {})), 12.5);
}

TEST_F(PullGestureTest, DraggingUpPullsNothing) {
    MotionRig rig(lightfixture::pullString());
    rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
    const auto drag = rig.gesture.pullTo({0, 80}, rig.setting());
    ASSERT_TRUE(drag);
    EXPECT_DOUBLE_EQ(drag->pulledDown, 0);
    EXPECT_EQ(drag->targets, MotionTargets{});
    EXPECT_FALSE(rig.gesture.release({0, 80}, 1, rig.setting()).counts);
    // Nor does a pointer that reads as nonsense.
    rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
    EXPECT_EQ(rig.gesture.pullTo({NAN, NAN}, rig.setting())->targets, MotionTargets{});
}

TEST_F(PullGestureTest, AStringDesignSharesThePullBetweenCordAndHandle) {
    MotionRig rig(lightfixture::pullString());
    rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
    const MotionTargets t = rig.gesture.pullTo({20, -50}, rig.setting())->targets;
    const double soft = 50 * 33.6 / (50 + 33.6);
    const double stretch = 0.28 * soft;
    EXPECT_DOUBLE_EQ(t.stretch, stretch);
    // The lean follows the pointer's angle from the cord top, softly limited to 6.5 degrees.
    const double limit = 0.11344640137963143;
    const double lean = limit * std::tanh(std::atan2(20 * 0.35, stretch + 48.2) / limit);
    EXPECT_DOUBLE_EQ(t.angle, lean);
    EXPECT_DOUBLE_EQ(t.knob.x, 10 - std::sin(lean) * (48.2 + stretch));
    EXPECT_DOUBLE_EQ(t.knob.y, -(soft - stretch));

    // Reduce Motion leans nothing.
    rig.conditions.reduceMotion = ReduceMotion::on;
    EXPECT_DOUBLE_EQ(rig.gesture.pullTo({20, -50}, rig.setting())->targets.angle, 0);
}

TEST_F(PullGestureTest, DesignsWithoutAStringDip) {
    // An object: the softened pull itself, toward 0.7 x 20.
    MotionRig object(lightfixture::object());
    object.gesture.press({0, 0}, {}, ClickMode::off, 60);
    const MotionTargets t = object.gesture.pullTo({0, -30}, object.setting())->targets;
    EXPECT_DOUBLE_EQ(t.stretch, 30 * 14 / 44.0);
    EXPECT_EQ(t.knob, Point{});

    // A chain approaches its own dip, 7.6512 points, smoothly.
    MotionRig chain(lightfixture::chain());
    chain.gesture.press({0, 0}, {}, ClickMode::off, 60);
    const double dip = 7.6512;
    EXPECT_NEAR(chain.gesture.pullTo({0, -30}, chain.setting())->targets.stretch,
                dip * std::tanh(30 * 0.28 / dip), 1e-9);
    EXPECT_NEAR(chain.gesture.pullTo({0, -3000}, chain.setting())->targets.stretch, dip, 1e-9);
}

TEST_F(PullGestureTest, ASlotMachinePullsItsLeverAndDingsOncePerPull) {
    MotionRig rig(lightfixture::slot());
    // 200 pixels of lever travel: 50 points at half scale; half of it counts.
    EXPECT_DOUBLE_EQ(leverReach(rig.design), 50);
    EXPECT_DOUBLE_EQ(pullThreshold(rig.view()), 25);

    rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
    auto drag = rig.gesture.pullTo({0, -20}, rig.setting());
    EXPECT_DOUBLE_EQ(drag->targets.lever, 20);
    EXPECT_FALSE(drag->slotDing);
    // The lever tilts the machine by up to its 10 degrees.
    EXPECT_NEAR(drag->targets.angle, -10 * std::numbers::pi / 180 * 20 / 50, 1e-12);
    EXPECT_TRUE(rig.gesture.pullTo({0, -25}, rig.setting())->slotDing);
    EXPECT_FALSE(rig.gesture.pullTo({0, -5}, rig.setting())->slotDing);
    drag = rig.gesture.pullTo({0, -90}, rig.setting());
    EXPECT_FALSE(drag->slotDing);
    EXPECT_DOUBLE_EQ(drag->targets.lever, 50);
    // Released short of the threshold after the ding: no count and no second ding.
    const auto takenBack = rig.gesture.release({0, -5}, 1, rig.setting());
    EXPECT_FALSE(takenBack.slotDing);

    // A counted pull whose drag never dinged dings at the release; a test pull never does.
    rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
    EXPECT_TRUE(rig.gesture.finishPull(true, PullGesture::Kind::user, rig.design));
    EXPECT_FALSE(rig.gesture.finishPull(true, PullGesture::Kind::test, rig.design));
    EXPECT_FALSE(rig.gesture.finishPull(false, PullGesture::Kind::user, rig.design));

    rig.conditions.reduceMotion = ReduceMotion::on;
    rig.gesture.press({0, 0}, {}, ClickMode::off, 60);
    EXPECT_DOUBLE_EQ(rig.gesture.pullTo({0, -20}, rig.setting())->targets.angle, 0);
}

TEST_F(PullGestureTest, AClickCountsUnlessThePointerMovedSixPoints) {
    MotionRig rig(lightfixture::pullString(), ClickMode::on);
    EXPECT_EQ(rig.gesture.press({100, 100}, {}, ClickMode::on, 60), Mode::clicking);
    EXPECT_FALSE(rig.gesture.pullTo({100, 50}, rig.setting()));
    auto release = rig.gesture.release({105.9, 100}, 1, rig.setting());
    EXPECT_EQ(release.ended, Mode::clicking);
    EXPECT_TRUE(release.counts);
    EXPECT_FALSE(release.slotDing);

    rig.gesture.press({100, 100}, {}, ClickMode::on, 60);
    release = rig.gesture.release({100, 106}, 1, rig.setting());
    EXPECT_EQ(release.ended, Mode::clicking);
    EXPECT_FALSE(release.counts);

    MotionRig slot(lightfixture::slot(), ClickMode::on);
    slot.gesture.press({0, 0}, {}, ClickMode::on, 60);
    EXPECT_TRUE(slot.gesture.release({0, 0}, 1, slot.setting()).slotDing);

    // A release with no gesture started does nothing at all.
    EXPECT_EQ(rig.gesture.release({0, 0}, 1, rig.setting()).ended, Mode::idle);
}

TEST_F(PullGestureTest, AnOptionDragMovesTheLightAndSaysSo) {
    MotionRig rig(lightfixture::pullString());
    // Option wins over Click mode.
    EXPECT_EQ(rig.gesture.press({500, 900}, option(), ClickMode::on, 60), Mode::moving);
    EXPECT_FALSE(rig.gesture.pullTo({500, 800}, rig.setting()));

    const PullGesture::MoveRoom screen{1000, std::nullopt};
    auto move = rig.gesture.moveTo({530, 890}, screen);
    EXPECT_DOUBLE_EQ(move->cordOffset, 30);  // right: nearer the right edge
    EXPECT_TRUE(move->place);
    EXPECT_DOUBLE_EQ(rig.gesture.moveTo({1000, 890}, screen)->cordOffset, 20);
    EXPECT_DOUBLE_EQ(rig.gesture.moveTo({-1000, 890}, screen)->cordOffset, 980);
    // A design of fixed half width keeps that far from the edges, in whole points.
    EXPECT_DOUBLE_EQ(rig.gesture.moveTo({1000, 890}, {1000, 30.2})->cordOffset, 31);
    // A screen too small for both margins keeps the near one.
    EXPECT_DOUBLE_EQ(rig.gesture.moveTo({1000, 890}, {30, std::nullopt})->cordOffset, 20);
    // With no screen only the offset is tracked.
    move = rig.gesture.moveTo({1000, 890}, {});
    EXPECT_DOUBLE_EQ(move->cordOffset, -440);
    EXPECT_FALSE(move->place);

    rig.gesture.moveTo({520, 890}, screen);
    // The release tells that the light was moved, so that what hangs by it can follow.
    const auto release = rig.gesture.release({520, 890}, 1, rig.setting());
    EXPECT_EQ(release.ended, Mode::moving);
    EXPECT_EQ(release.move, PullGesture::Release::Move::moved);
    EXPECT_DOUBLE_EQ(release.cordOffset, 40);
    EXPECT_FALSE(release.counts);

    // Option and a double-click in place: back to the default place.
    rig.gesture.press({500, 900}, option(), ClickMode::off, 60);
    EXPECT_EQ(rig.gesture.release({503, 900}, 2, rig.setting()).move,
              PullGesture::Release::Move::positionReset);
    rig.gesture.press({500, 900}, option(), ClickMode::off, 60);
    rig.gesture.moveTo({510, 900}, screen);
    EXPECT_EQ(rig.gesture.release({510, 900}, 2, rig.setting()).move, PullGesture::Release::Move::moved);
}

TEST_F(PullGestureTest, TheShortcutDipsAndLetsGoOnTime) {
    ManualClock clock;
    ScopedClock installed(clock);
    MotionRig rig(lightfixture::pullString());
    ShortcutPull shortcut;
    std::vector<std::pair<double, std::string>> steps;
    const auto start = [&] {
        ASSERT_TRUE(rig.gesture.startShortcutPull({10, 10}));
        shortcut.start(
            [&] {
                if (auto dip = rig.gesture.shortcutDip(rig.setting())) {
                    steps.emplace_back(clock.uptime(), "dip");
                    EXPECT_DOUBLE_EQ(dip->pulledDown, 90);
                    EXPECT_GT(dip->targets.stretch, 0);
                }
            },
            [&] {
                if (auto release = rig.gesture.shortcutRelease(rig.design)) {
                    steps.emplace_back(clock.uptime(), "release");
                    EXPECT_TRUE(release->counts);
                }
            });
    };
    start();
    EXPECT_EQ(rig.gesture.mode(), Mode::pulling);
    // Ignored while a gesture runs.
    EXPECT_FALSE(rig.gesture.startShortcutPull({10, 10}));
    clock.advance(0.119);
    EXPECT_TRUE(steps.empty());
    clock.advance(0.001);
    clock.advance(0.079);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0].first, 0.12, 1e-9);
    clock.advance(0.001);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[1].first, 0.2, 1e-9);
    EXPECT_EQ(rig.gesture.mode(), Mode::idle);
    EXPECT_FALSE(shortcut.running());

    // Once the gesture ended otherwise, the steps still to come do nothing.
    steps.clear();
    start();
    rig.gesture.release({10, 10}, 1, rig.setting());
    clock.advance(1);
    EXPECT_TRUE(steps.empty());
    // Dropping the timing cancels it.
    start();
    shortcut.cancel();
    clock.advance(1);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(rig.gesture.mode(), Mode::pulling);
}
