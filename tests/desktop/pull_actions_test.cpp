// What a counted pull does in the real program on the test desktop, seen from outside: the desktop's mode
// switched with the light, a real player paused, and the event log's line for each step.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "outside.h"

TEST_F(LightOnDesktop, ACountedPullSwitchesTheDesktopsModeAndLogsEachStep) {
    // A fresh profile has Reverse on: the dark light of Light Mode turns on, and the desktop goes Dark.
    outside::run("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"});
    start();
    ASSERT_TRUE(program.output().contains(" bulb dark (Pelm started)"));
    pullThatCounts();
    EXPECT_TRUE(program.waitForOutput(" bulb lit (pull)\n", 3000)) << program.output().toStdString();
    EXPECT_TRUE(program.output().contains(" pull pull with Pull action darkLight\n"));
    EXPECT_EQ(outside::gsettingsGet("org.gnome.desktop.interface", "color-scheme"), "'prefer-dark'");
    // The credit caption hangs under the light, the first time only.
    EXPECT_TRUE(desktop::waitUntil(
        [] {
            return !desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight caption$"})
                        .isEmpty();
        },
        2000));
    // A second later the desktop's mode is read again, and the light stays with it.
    desktop::settle(1500);
    EXPECT_EQ(program.output().count(QRegularExpression(" bulb (lit|dark) \\(")), 2)
        << program.output().toStdString();
    outside::run("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"});
}

TEST_F(LightOnDesktop, AMusicPullPausesARealPlayerAndSaysWhatChanged) {
    program.writeFile(program.settingsPath(), R"({"PelmDoes": ["music"]})");
    outside::Mpv mpv;
    ASSERT_EQ(mpv.status(), "Playing");
    start();
    pullThatCounts();
    EXPECT_TRUE(desktop::waitUntil([&] { return mpv.status() == "Paused"; }, 3000))
        << program.output().toStdString();
    EXPECT_TRUE(program.waitForOutput(" music pull 1: session bus on; key Play/Pause sent; ", 3000))
        << program.output().toStdString();
    // What the player did shows in the line 1.5 s later: it no longer sends sound.
    EXPECT_TRUE(program.waitForOutput(" music pull 1, 1.5 s later: sending sound: mpv -> none", 4000))
        << program.output().toStdString();
}
