// The light in the real program, handled as a person would with the pointer on the test desktop: a pull
// just short of counting and one that counts, a click through the clear part of its window, the keyboard
// focus, every workspace, and an Alt-drag whose place survives a restart; the window brought back after
// another program unmapped it, and the lights' motion at rest while the screen saver darkens the screens.

#include <gtest/gtest.h>

#include <list>

#include <QProcess>
#include <cmath>
#include <functional>
#include <utility>

#include "desktop_tools.h"
#include "light/drag_targets.h"
#include "light_on_desktop.h"
#include "service_tools.h"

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

TEST_F(LightOnDesktop, ALightUnmappedByAnotherProgramIsShownAgainAtTheNextActivation) {
    start();
    const auto mapped = [&] {
        return desktop::run("xwininfo", {"-id", light.id}).contains("Map State: IsViewable");
    };
    ASSERT_TRUE(mapped());
    // Twice: each time another program unmaps it, the next program that comes to the front brings it back.
    // The windows stay until the end: one that closed would bring another to the front, which could show
    // the light again before the test saw it unmapped.
    std::list<desktop::OtherWindow> others;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        desktop::run("xdotool", {"windowunmap", light.id});
        ASSERT_TRUE(desktop::waitUntil([&] { return !mapped(); }));
        const desktop::OtherWindow& other = others.emplace_back(100 + 300 * round, 500, 300, 200);
        desktop::run("xdotool", {"windowactivate", "--sync", other.id()});
        EXPECT_TRUE(desktop::waitUntil([&] {
            return program.output().count("shown again (it was hidden)") == round;
        })) << program.output().toStdString();
        EXPECT_TRUE(desktop::waitUntil(mapped)) << "mapped again";
    }
}

namespace {

// A screen saver service of the desktop, as dbusmock stands in for it: it signals what it shows.
struct ScreenSaverService {
    ScreenSaverService(QString service, QString object) : name(std::move(service)), path(std::move(object)) {
        process.start("/usr/bin/python3", {"-m", "dbusmock", "--session", name, path, name});
    }
    ~ScreenSaverService() {
        process.kill();
        process.waitForFinished(5000);
    }
    bool ready() {
        return process.waitForStarted(5000) &&
               waitFor([&] { return busNameOwnerProcess(name, false) > 0; }, 8000);
    }
    void show(bool active) const {
        EXPECT_EQ(runProgram("gdbus", {"call", "--session", "-d", name, "-o", path, "-m",
                                       "org.freedesktop.DBus.Mock.EmitSignal", name, "ActiveChanged", "b",
                                       active ? "[<true>]" : "[<false>]"})
                      .status,
                  0);
    }
    QString name, path;
    QProcess process;
};

}  // namespace

// The fairy lights chase while they are seen. While the screen saver darkens the screens, with the computer
// awake, the program does not wake at all, and the chase goes on once they light up again. The X server's
// screen saver tells it, and so do the desktop's screen saver services.
TEST_F(LightOnDesktop, TheFairyLightsRestWhileTheScreenSaverDarkensTheScreens) {
    // The server's own timeout, long enough that the saver comes only when the test brings it.
    desktop::run("xset", {"s", "default"});
    ScreenSaverService freedesktop("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver");
    ScreenSaverService gnome("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver");
    ASSERT_TRUE(freedesktop.ready());
    ASSERT_TRUE(gnome.ready());
    program.writeFile(program.settingsPath(),
                      R"({"Design": "01-fairy-lights", "PelmDoes": [], "PictureLit": true})");
    start();
    ASSERT_TRUE(program.output().contains("the bulb starts lit")) << program.output().toStdString();
    desktop::movePointer(100, 500);
    const long long pid = program.processId();
    const auto wakesOverTwoSeconds = [&] {
        return desktop::contextSwitchesWhile(pid, [] { desktop::settle(2000); });
    };
    ASSERT_GT(wakesOverTwoSeconds(), 20) << "the lights chase";

    struct Darkness {
        const char* what;
        std::function<void()> on, off;
    };
    const Darkness ways[] = {
        {"the X screen saver",
         [] {
             desktop::run("xset", {"s", "activate"});
             ASSERT_TRUE(desktop::waitUntil([] { return screenSaverState() == 1; }));
         },
         [] {
             desktop::run("xset", {"s", "reset"});
             ASSERT_TRUE(desktop::waitUntil([] { return screenSaverState() == 0; }));
         }},
        {"the freedesktop screen saver service", [&] { freedesktop.show(true); },
         [&] { freedesktop.show(false); }},
        {"GNOME Shell's screen saver", [&] { gnome.show(true); }, [&] { gnome.show(false); }},
        {"a screen saver service that goes away while it shows", [&] { gnome.show(true); },
         [&] {
             gnome.process.kill();
             gnome.process.waitForFinished(5000);
         }},
    };
    for (const Darkness& way : ways) {
        SCOPED_TRACE(way.what);
        way.on();
        EXPECT_TRUE(desktop::waitUntilQuiet(pid, 2000, 10000)) << "the lights still chase";
        way.off();
        EXPECT_GT(wakesOverTwoSeconds(), 20) << "the lights chase again";
    }
}
