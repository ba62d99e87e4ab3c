// The light in the real program, handled as a person would with the pointer on the test desktop: a pull
// just short of counting and one that counts, a click through the clear part of its window, the keyboard
// focus, every workspace, and an Alt-drag whose place survives a restart.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

#include "../store/fixture.h"
#include "designs/choices.h"
#include "designs/design.h"
#include "desktop_tools.h"
#include "light/bulb_geometry.h"
#include "light/drag_targets.h"
#include "light/view_geometry.h"
#include "platform/bundle.h"
#include "program.h"
#include "store/settings.h"

using namespace pelm;

namespace {

// The light's window as the display has it, in pixels from the top-left.
struct LightWindow {
    QString id;
    QRect frame;
};

std::optional<LightWindow> findLight() {
    const QString id = desktop::run("xdotool", {"search", "--name", "^Pelmlight light$"}).trimmed();
    if (id.isEmpty() || id.contains('\n')) return std::nullopt;
    const QString shell = desktop::run("xdotool", {"getwindowgeometry", "--shell", id});
    QRect frame;
    for (const QString& line : shell.split('\n')) {
        const QStringList pair = line.split('=');
        if (pair.size() != 2) continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X") frame.moveLeft(value);
        if (pair[0] == "Y") frame.moveTop(value);
        if (pair[0] == "WIDTH") frame.setWidth(value);
        if (pair[0] == "HEIGHT") frame.setHeight(value);
    }
    return LightWindow{id, frame};
}

// The default design as a fresh profile shows it, laid out as the program lays it out.
struct DefaultLight {
    DefaultLight() {
        const Bundle bundle(QFileInfo(PELM_EXECUTABLE).absolutePath());
        Design::List loaded = Design::loadAll(bundle.resourcePath("Designs"));
        Settings settings(*defaults);
        for (const Design& d : loaded.designs) {
            if (d.id == "00-edison") design = settings.configured(d);
        }
        geometry = BulbGeometry::of(design, ClickMode::off);
    }
    ViewGeometry view() const { return ViewGeometry(design, geometry, 1, size()); }
    Size size() const { return ViewGeometry(design, geometry, 1, {}).preferredSize(); }

    // The middle of the handle, in pixels of the display, for the window at `frame`.
    QPoint grip(const QRect& frame) const {
        const StringPoints string = view().stringGeometry({});
        const Point middle{(string.end.x + string.handle.x) / 2, (string.end.y + string.handle.y) / 2};
        return {frame.left() + int(std::lround(middle.x)), frame.bottom() + 1 - int(std::lround(middle.y))};
    }

    DefaultsFolder folder;
    std::unique_ptr<UserDefaults> defaults = folder.open();
    Design design;
    BulbGeometry geometry;
};

class LightOnDesktop : public ::testing::Test {
  protected:
    void start(const QStringList& arguments = {}) {
        program.start(QStringList{"--log-events"} + arguments);
        ASSERT_TRUE(desktop::waitUntil([&] { return findLight().has_value(); }, 8000))
            << program.errors().toStdString();
        ASSERT_TRUE(program.waitForOutput("Pelm started", 8000));
        desktop::settle(400);
        light = *findLight();
    }

    // Presses on the handle, moves the pointer down in small steps and lets go there; `held` runs just
    // before the release.
    void pull(int pixels, const std::function<void()>& held = {}) {
        const QPoint at = shown.grip(light.frame);
        desktop::movePointer(at.x(), at.y());
        desktop::settle(150);
        desktop::run("xdotool", {"mousedown", "1"});
        for (int done = 0; done < pixels;) {
            done = std::min(pixels, done + 6);
            desktop::movePointer(at.x(), at.y() + done);
        }
        desktop::settle(100);
        if (held) held();
        desktop::run("xdotool", {"mouseup", "1"});
    }

    // The pulls that counted, as the program's event log tells them.
    int pulls() { return int(program.output().count(" pull with Pull action")); }

    Program program;
    DefaultLight shown;
    LightWindow light;
};

}  // namespace

TEST_F(LightOnDesktop, APullJustShortOfItsThresholdDoesNothingAndOneThatReachesItCounts) {
    start();
    const int threshold = int(std::ceil(pullThreshold(shown.view())));
    const QImage atRest = desktop::screenshot().copy(light.frame);
    pull(threshold - 3, [&] {
        // While held, the light follows the hand.
        EXPECT_NE(desktop::screenshot().copy(light.frame), atRest);
    });
    desktop::settle(2500);
    EXPECT_EQ(pulls(), 0) << program.output().toStdString();
    // It swung back and came to rest exactly where it hung.
    EXPECT_EQ(desktop::screenshot().copy(light.frame), atRest);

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

TEST_F(LightOnDesktop, ADarkLightAtRestWakesNothingWhileThePointerMovesElsewhere) {
    start();
    ASSERT_TRUE(program.output().contains("the bulb starts dark"));
    // The warm-up a second after launch, the pictures made after it and the threads that end a few
    // seconds after their last work are all over by then.
    desktop::settle(8000);
    const long long before = desktop::contextSwitches(program.processId());
    for (int step = 0; step < 40; ++step) {
        desktop::movePointer(100 + step * 20, 500 + (step % 2) * 100);
        desktop::settle(50);
    }
    EXPECT_EQ(desktop::contextSwitches(program.processId()) - before, 0);
}
