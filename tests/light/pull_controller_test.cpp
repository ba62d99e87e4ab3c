// The pull engine as a whole: a drag that counts and one that does not, the light coming to rest, the
// Option-drag, the pull shortcut, the setters, and the flicker dips' rate limit.

#include "light/pull_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "controller_rig.h"
#include "light/drag_targets.h"
#include "light_fixture.h"
#include "platform/dark_screens.h"
#include "platform/motion_preference.h"
#include "platform/session_watch.h"
#include "store/keys.h"

using namespace pelm;
using lightfixture::ControllerRig;
using lightfixture::LightTest;

// Readable failures.
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(" | ").toStdString() << ']';
}

namespace {

class PullControllerTest : public LightTest {};

Point below(Point p, double points) {
    return {p.x, p.y - points};
}

}  // namespace

TEST(DipLimiter, GrantsAtMostThreeDipsInAnyRollingSecond) {
    DipLimiter dips;
    EXPECT_EQ(dips.allow(2, 10.0), 2);   // planned 0.119 s and 0.273 s from now
    EXPECT_EQ(dips.allow(2, 10.05), 1);  // only one of three is left
    EXPECT_EQ(dips.allow(2, 10.1), 0);
    EXPECT_EQ(dips.allow(-3, 12.0), 0);  // a negative request asks for none
    EXPECT_EQ(dips.allow(5, 12.0), 2);   // never more than two at once
    // A grant of one still counts against the next second, as the idle flicker's refused single dip does.
    DipLimiter single;
    EXPECT_EQ(single.allow(2, 0), 2);
    EXPECT_EQ(single.allow(2, 0.5), 1);
    EXPECT_EQ(single.allow(2, 1.2), 1);  // the first two are gone, the third (0.62 s) not yet
}

TEST_F(PullControllerTest, APullCountsFromItsThresholdAndNotBefore) {
    ControllerRig rig(lightfixture::pullString());
    const double threshold = pullThreshold(rig.view->layout());
    const Point start = rig.grip();

    rig.press(start);
    ASSERT_EQ(rig.controller->mode(), PullController::Mode::pulling);
    rig.drag(below(start, threshold - 0.5));
    rig.release(below(start, threshold - 0.5));
    rig.run(6);
    EXPECT_TRUE(rig.logged("pull").isEmpty());

    const Point again = rig.grip();
    rig.press(again);
    ASSERT_EQ(rig.controller->mode(), PullController::Mode::pulling);
    rig.drag(below(again, threshold + 1e-6));
    rig.release(below(again, threshold + 1e-6));
    EXPECT_EQ(rig.logged("pull"), QStringList{"pull with Pull action darkLight"});
}

// A busy machine reads a quick pull late: by the time the press is read the pointer is already far below
// it. The press counts where it was made.
TEST_F(PullControllerTest, APressCountsWhereItWasMadeThoughThePointerHasMovedOn) {
    ControllerRig rig(lightfixture::pullString());
    const Point start = rig.grip();
    const Point end = below(start, pullThreshold(rig.view->layout()) + 20);
    rig.pointer = end;
    pelm::PointerEvent pressed = ControllerRig::event(pelm::PointerPhase::pressed, {}, 1);
    pressed.screenLocation = start;
    rig.controller->pointerPressed(pressed);
    ASSERT_EQ(rig.controller->mode(), PullController::Mode::pulling);
    rig.drag(end);
    rig.release(end);
    EXPECT_EQ(rig.logged("pull"), QStringList{"pull with Pull action darkLight"});
}

TEST_F(PullControllerTest, TheLightFollowsTheHandThenComesToRestExactly) {
    ControllerRig rig(lightfixture::pullString());
    const Point start = rig.grip();
    rig.press(start);
    rig.drag(below(start, 60));
    rig.run(0.3);
    EXPECT_GT(rig.view->pose.stretch, 1);  // dipped while held
    EXPECT_TRUE(rig.controller->isMoving() || rig.view->pose.stretch > 1);
    rig.release(below(start, 60));
    ASSERT_TRUE(rig.controller->isMoving());
    rig.run(6);
    EXPECT_FALSE(rig.controller->isMoving());
    EXPECT_EQ(rig.view->pose.stretch, 0);
    EXPECT_EQ(rig.view->pose.angle, 0);
    EXPECT_EQ(rig.view->pose.swingAngle, 0);
    EXPECT_EQ(rig.view->pose.handleOffset, Point{});
}

TEST_F(PullControllerTest, APoseHeldForAPictureStaysStillAndSwingsBackWhenLetGo) {
    ControllerRig rig(lightfixture::pullString());
    const MotionTargets targets = rig.controller->targetsFor(300, 300);
    ASSERT_GT(targets.stretch, 1);
    ASSERT_GT(targets.angle, 0.01);
    LightPose pose;
    pose.stretch = targets.stretch;
    pose.angle = targets.angle;
    pose.handleOffset = targets.knob;
    rig.controller->holdStill(pose, targets.knob);
    EXPECT_FALSE(rig.controller->isMoving());
    rig.run(1);
    EXPECT_EQ(rig.view->pose, pose);
    EXPECT_TRUE(rig.logged("pull").isEmpty());

    rig.controller->letGoStill();
    ASSERT_TRUE(rig.controller->isMoving());
    rig.run(0.2);
    EXPECT_LT(rig.view->pose.stretch, targets.stretch);
    rig.run(8);
    EXPECT_FALSE(rig.controller->isMoving());
    EXPECT_EQ(rig.view->pose.stretch, 0);
    EXPECT_EQ(rig.view->pose.angle, 0);
    // Let go from a picture's pose is no pull.
    EXPECT_TRUE(rig.logged("pull").isEmpty());
}

TEST_F(PullControllerTest, ADesignWhoseSpringsRunAwayStillComesToRest) {
    Design wild = lightfixture::pullString();
    wild.handleSpring = 1e12;
    wild.handleDamping = -1e9;
    designfile::SwingScale scale;
    scale.maxLean = 0;
    scale.leanSpeed = 1e9;
    wild.swingAll = scale;
    ControllerRig rig(wild);
    const Point start = rig.grip();
    rig.press(start);
    rig.drag({start.x + 30, start.y - 80});
    rig.release({start.x + 30, start.y - 80});
    rig.run(10);
    EXPECT_FALSE(rig.controller->isMoving());
    EXPECT_TRUE(std::isfinite(rig.view->pose.stretch) && std::isfinite(rig.view->pose.angle));
}

TEST_F(PullControllerTest, AnOptionDragMovesTheLightTellsWhatHangsBesideItAndIsKept) {
    ControllerRig rig(lightfixture::pullString());
    int placed = 0;
    rig.controller->onPlaced = [&] { ++placed; };
    const Point start = rig.grip();
    const Rect before = rig.panel->window().frame();
    rig.press(start, Modifiers{Modifiers::option});
    ASSERT_EQ(rig.controller->mode(), PullController::Mode::moving);
    rig.drag({start.x - 100, start.y});
    rig.release({start.x - 100, start.y});
    EXPECT_NEAR(rig.panel->window().frame().minX(), before.minX() - 100, 1);
    EXPECT_GE(placed, 1);
    const double saved = rig.defaults->doubleValue(keys::CordOffsetFromRight);
    EXPECT_NEAR(rig.settings->cordOffsetFromRight(0), saved, 1e-9);

    // Option and a double-click put it back where it hangs by default.
    int reset = 0;
    rig.controller->onPositionReset = [&] { ++reset; };
    rig.press(rig.grip(), Modifiers{Modifiers::option}, 2);
    rig.release(rig.pointer, 2);
    EXPECT_EQ(reset, 1);
    EXPECT_FALSE(rig.defaults->value(keys::CordOffsetFromRight).has_value());
    EXPECT_EQ(rig.logged("position"), QStringList{"Alt + double-click: position reset"});
}

TEST_F(PullControllerTest, ThePullShortcutDipsAndReleasesAsAPullThatCounts) {
    ControllerRig rig(lightfixture::pullString());
    rig.controller->pullShortcut();
    EXPECT_EQ(rig.controller->mode(), PullController::Mode::pulling);
    rig.run(0.13);
    EXPECT_GT(rig.controller->motion().targets().stretch, 0);  // the scripted 90-point dip
    rig.run(0.1);
    EXPECT_EQ(rig.controller->mode(), PullController::Mode::idle);
    EXPECT_EQ(rig.logged("pull"), (QStringList{"pull shortcut", "pull with Pull action darkLight"}));

    // In Click mode it is a click: a small bounce and the action, no scripted dip.
    rig.controller->setClickMode(true);
    rig.controller->pullShortcut();
    EXPECT_EQ(rig.controller->mode(), PullController::Mode::idle);
    EXPECT_GT(rig.controller->motion().stretchVelocity(), 0);
}

TEST_F(PullControllerTest, SettersStoreFirstAndLeaveTheLightAloneWhenNothingChanges) {
    Design other = lightfixture::object();
    ControllerRig rig(lightfixture::pullString(), {lightfixture::pullString(), other});
    int relayouts = 0;
    rig.controller->onPlaced = [&] { ++relayouts; };
    const auto storedDesign = rig.defaults->value(keys::Design);

    rig.controller->chooseDesign("string");  // already shown
    rig.controller->chooseDesign("nowhere");
    rig.controller->setClickMode(false);  // already stored
    EXPECT_EQ(relayouts, 0);
    EXPECT_EQ(rig.defaults->value(keys::Design), storedDesign);

    rig.controller->chooseDesign("object");
    EXPECT_EQ(rig.view->design().id, "object");
    EXPECT_EQ(rig.settings->designID(), "object");

    rig.controller->setCordLength(150);
    EXPECT_EQ(rig.settings->cordLength("object"), 100);
    rig.controller->setCordLength(-5);
    EXPECT_EQ(rig.settings->cordLength("object"), 0);

    rig.controller->setPullActions({Settings::Action::website, Settings::Action::coffee});
    rig.controller->setPullActions({});
    EXPECT_EQ(rig.logged("setting"),
              (QStringList{"Pull action changed to coffee, website", "Pull action changed to Fidget"}));
    // Without Dark/Light the light keeps its look, and later launches restore it.
    EXPECT_EQ(rig.defaults->boolValue(keys::PictureLit), rig.view->isLit());
}

TEST_F(PullControllerTest, NewPullActionsAndReverseBringCoffeeAndTheLightInLine) {
    ControllerRig rig(lightfixture::pullString());
    PullController& c = *rig.controller;
    using Action = Settings::Action;
    // Light Mode, Reverse off: a Dark/Light light is lit.
    rig.scheme.darkNow = false;
    rig.defaults->set(keys::Reverse, Value(false));

    // Only Coffee: the light shows whether Coffee is on.
    c.setPullActions({Action::coffee});
    EXPECT_FALSE(rig.view->isLit());
    ASSERT_TRUE(c.coffee().start(std::nullopt));
    c.setPullActions({Action::coffee});
    EXPECT_TRUE(rig.view->isLit());
    EXPECT_TRUE(c.wantsLit());

    // Coffee no longer chosen ends it; with Dark/Light the light follows the desktop's mode again.
    c.setPullActions({Action::darkLight});
    EXPECT_FALSE(c.coffee().isOn());
    EXPECT_EQ(rig.logged("coffee").last(), "off (the Pull action changed)");
    EXPECT_TRUE(rig.view->isLit());

    c.setReverse(true);
    EXPECT_EQ(rig.logged("setting").last(), "Reverse on");
    EXPECT_FALSE(rig.view->isLit());
    rig.scheme.darkNow = true;
    c.setReverse(true);
    EXPECT_TRUE(rig.view->isLit());

    // Without Dark/Light, Reverse is stored but the light keeps its look.
    c.setPullActions({Action::music});
    c.setReverse(false);
    EXPECT_TRUE(rig.view->isLit());
    EXPECT_TRUE(rig.defaults->boolValue(keys::PictureLit));
}

// The process-wide watches outlive a controller: what they tell after it is gone reaches nothing.
TEST_F(PullControllerTest, TheSystemsWatchesTellAGoneControllerNothing) {
    { ControllerRig rig(lightfixture::pullString()); }
    SessionWatch& session = SessionWatch::shared();
    ASSERT_TRUE(session.onSleepChanged && session.onActiveChanged);
    session.onSleepChanged(true);
    session.onActiveChanged(false);
    if (DarkScreens::shared().onChange) DarkScreens::shared().onChange(true);
    if (MotionPreference::shared().onChange) MotionPreference::shared().onChange(true);
    // A controller made afterwards hears them as before.
    ControllerRig rig(lightfixture::pullString());
    session.onSleepChanged(false);
    session.onActiveChanged(true);
    EXPECT_FALSE(rig.controller->isMoving());
}
