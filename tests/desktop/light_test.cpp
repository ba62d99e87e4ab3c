// The light in the real program, handled as a person would with the pointer on the test desktop: a pull
// just short of counting and one that counts, a click through the clear part of its window, the keyboard
// focus, every workspace, and an Alt-drag whose place survives a restart.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "desktop_tools.h"
#include "light/drag_targets.h"
#include "light_on_desktop.h"

using namespace pelm;

TEST_F(LightOnDesktop, APullJustShortOfItsThresholdDoesNothingAndOneThatReachesItCounts) {
    start();
    const int threshold = shown.threshold();
    // With the pointer away from it, once it has come in and the warm-up's pictures have replaced the
    // first ones.
    const QPoint away(100, 900);
    desktop::movePointer(away.x(), away.y());
    QImage atRest = desktop::screenshot().copy(light.frame);
    ASSERT_TRUE(desktop::waitUntil(
        [&] {
            desktop::settle(300);
            const QImage now = desktop::screenshot().copy(light.frame);
            return std::exchange(atRest, now) == now;
        },
        6000));
    pull(threshold - 3, [&] {
        // While held, the light follows the hand.
        EXPECT_NE(desktop::screenshot().copy(light.frame), atRest);
    });
    desktop::movePointer(away.x(), away.y());
    // It swings back and comes to rest exactly where it hung.
    EXPECT_TRUE(desktop::waitUntil([&] { return desktop::screenshot().copy(light.frame) == atRest; }, 5000));
    EXPECT_EQ(pulls(), 0) << program.output().toStdString();

    pull(threshold + 3);
    EXPECT_TRUE(desktop::waitUntil([&] { return pulls() == 1; }, 3000)) << program.output().toStdString();
    // The light came to rest: its window was put back in order after the motion settled.
    EXPECT_TRUE(program.waitForOutput("bulb", 3000));
}

TEST_F(LightOnDesktop, AClickBesideTheLightReachesTheWindowBeneathAndTheFocusStaysThere) {
    const QRect beneath(1200, 0, 400, 600);
    desktop::OtherWindow other(beneath.x(), beneath.y(), beneath.width(), beneath.height());
    start();
    // The light hangs over the other window; its window's top-left corner is clear.
    ASSERT_TRUE(light.frame.intersects(beneath)) << light.frame.x() << "," << light.frame.y();
    const QString activeBefore = desktop::activeWindow();
    const QPoint clear(light.frame.left() + 3, light.frame.top() + light.frame.height() - 3);
    desktop::movePointer(clear.x(), clear.y());
    desktop::run("xdotool", {"click", "1"});
    EXPECT_TRUE(desktop::waitUntil([&] { return other.presses() >= 1; }));

    // A press on the light itself never takes the keyboard from the active window.
    pull(10);
    desktop::settle(300);
    EXPECT_EQ(desktop::activeWindow(), activeBefore);
}

TEST_F(LightOnDesktop, ItHangsOnEveryWorkspace) {
    start();
    desktop::run("wmctrl", {"-s", "1"});
    desktop::settle(500);
    const QString onSecond =
        desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight light$"});
    desktop::run("wmctrl", {"-s", "0"});
    EXPECT_FALSE(onSecond.trimmed().isEmpty());
}

TEST_F(LightOnDesktop, AnAltDragMovesItAndThePlaceSurvivesARestart) {
    start();
    const QPoint at = shown.grip(light.frame);
    desktop::movePointer(at.x(), at.y());
    desktop::settle(150);
    desktop::run("xdotool", {"keydown", "alt", "mousedown", "1"});
    for (int moved = 0; moved < 300; moved += 20) desktop::movePointer(at.x() - moved, at.y());
    desktop::movePointer(at.x() - 300, at.y());
    desktop::settle(100);
    desktop::run("xdotool", {"mouseup", "1", "keyup", "alt"});
    desktop::settle(400);
    const QRect moved = findLight()->frame;
    EXPECT_NEAR(moved.left(), light.frame.left() - 300, 2);

    ASSERT_TRUE(program.running()) << program.errors().toStdString();
    program.terminate();
    program.waitForExit(5000);
    ASSERT_FALSE(program.running());
    start();
    EXPECT_NEAR(light.frame.left(), moved.left(), 1);
}

TEST_F(LightOnDesktop, ADarkLightAtRestWakesNothingWhileThePointerMovesAndProgramsComeAndGo) {
    start();
    ASSERT_TRUE(program.output().contains("the bulb starts dark"));
    // Off the light, whose hover fade is its own, and past the warm-up a second after launch, the pictures
    // made after it and the threads that end a few seconds after their last work.
    desktop::movePointer(100, 500);
    desktop::settle(3000);
    ASSERT_TRUE(desktop::waitUntilQuiet(program.processId())) << "the light never came to rest";
    // Other programs join the session bus and leave it meanwhile, as a desktop's do all day.
    const auto otherWork = [] {
        desktop::wanderPointer();
        for (int i = 0; i < 3; ++i)
            desktop::run("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                       "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"});
    };
    QString threads;
    EXPECT_EQ(desktop::contextSwitchesWhile(program.processId(), otherWork, &threads), 0)
        << threads.toStdString();
}
