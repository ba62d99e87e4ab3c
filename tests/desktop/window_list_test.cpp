// The window list follows the window manager by its events: full screen, the active program, workspaces.

#include "platform/window_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "desktop_tools.h"

using namespace pelm;
using desktop::run;
using desktop::waitUntil;

namespace {

// Workspace numbers count from zero. wmctrl only asks the window manager for the switch, so the
// wait on the root window's property holds the test until it has been carried out. The outcome of
// the wait is dropped: a switch that never comes shows in the caller's next expectation.
void switchWorkspace(int number) {
    run("wmctrl", {"-s", QString::number(number)});
    waitUntil([&] {
        return run("xprop", {"-root", "_NET_CURRENT_DESKTOP"}).contains(QString("= %1").arg(number));
    });
}

}  // namespace

TEST(WindowList, AFullScreenWindowInFrontIsToldAndSoIsItsEnd) {
    auto list = WindowList::make();
    // Keeps every telling in order, so that a change told twice or left out spoils the comparisons
    // below, not just a wrong last value.
    std::vector<bool> told;
    list->onFullScreenChange = [&](bool inFront) { told.push_back(inFront); };
    desktop::OtherWindow other(200, 200, 300, 200);
    EXPECT_FALSE(list->fullScreenInFront());

    run("wmctrl", {"-i", "-r", other.id(), "-b", "add,fullscreen"});
    ASSERT_TRUE(waitUntil([&] { return told == std::vector<bool>{true}; }));
    EXPECT_TRUE(list->fullScreenInFront());
    EXPECT_FALSE(list->desktopInSight());

    // Out of sight on another workspace, it is not in front; back on its own, it is again.
    switchWorkspace(1);
    EXPECT_TRUE(waitUntil([&] { return told == std::vector<bool>{true, false}; }));
    switchWorkspace(0);
    EXPECT_TRUE(waitUntil([&] { return told == std::vector<bool>{true, false, true}; }));

    run("wmctrl", {"-i", "-r", other.id(), "-b", "remove,fullscreen"});
    // The fourth telling has to be the end of full screen: true, false, true, false.
    EXPECT_TRUE(waitUntil([&] { return told.size() == 4 && !told.back(); }));
    EXPECT_TRUE(list->desktopInSight());
}

TEST(WindowList, AnOrdinaryWindowInFrontOfAFullScreenOneShowsTheDesktopAgain) {
    auto list = WindowList::make();
    desktop::OtherWindow fullScreen(100, 100, 300, 200);
    run("wmctrl", {"-i", "-r", fullScreen.id(), "-b", "add,fullscreen"});
    // Has to hold before going on: if full screen were never noticed, the first expectation below
    // would pass without proving anything.
    ASSERT_TRUE(waitUntil([&] { return list->fullScreenInFront(); }));

    desktop::OtherWindow ordinary(600, 400, 300, 200);
    // With --sync xdotool returns once the window is active, but the list learns of it through its
    // own events, so its answer is still waited for.
    run("xdotool", {"windowactivate", "--sync", ordinary.id()});
    EXPECT_TRUE(waitUntil([&] { return !list->fullScreenInFront(); }));

    run("xdotool", {"windowactivate", "--sync", fullScreen.id()});
    EXPECT_TRUE(waitUntil([&] { return list->fullScreenInFront(); }));
}

TEST(WindowList, TellsOfTheActiveProgramAndTheWorkspace) {
    auto list = WindowList::make();
    int activeChanges = 0;
    std::vector<int> workspaces;
    list->onActiveChange = [&] { ++activeChanges; };
    list->onWorkspaceChange = [&](int workspace) { workspaces.push_back(workspace); };

    desktop::OtherWindow first(100, 100, 300, 200);
    desktop::OtherWindow second(600, 100, 300, 200);
    run("xdotool", {"windowactivate", "--sync", first.id()});
    // There may be no active window for a moment, so the result is tested before its id is read.
    // The id is a number in the list and decimal text in the helper window.
    ASSERT_TRUE(
        waitUntil([&] { return list->activeWindow() && list->activeWindow()->id == first.id().toUInt(); }));
    // Opening two windows may already have raised the count by any amount, so only growth from
    // here on is checked.
    const int before = activeChanges;
    run("xdotool", {"windowactivate", "--sync", second.id()});
    // Told of it (the first window's own change may still come in first on a busy machine).
    EXPECT_TRUE(waitUntil([&] { return activeChanges > before; }));
    EXPECT_TRUE(
        waitUntil([&] { return list->activeWindow() && list->activeWindow()->id == second.id().toUInt(); }));

    switchWorkspace(2);
    // Exactly one entry: the workspace the list started on is not told, only the change to 2.
    EXPECT_TRUE(waitUntil([&] { return workspaces == std::vector<int>{2}; }));
    EXPECT_EQ(list->currentWorkspace(), 2);
    switchWorkspace(0);
    EXPECT_TRUE(waitUntil([&] { return workspaces == std::vector<int>{2, 0}; }));
}

TEST(WindowList, NamesEachWindowsProgramAndListsThemLowestFirst) {
    auto list = WindowList::make();
    int changes = 0;
    list->onWindowsChange = [&] { ++changes; };
    QProcess panel;
    panel.start("tint2", {});
    ASSERT_TRUE(waitUntil([&] {
        const auto windows = list->windows();
        // Both iterators have to come from the same list, hence the local copy in each round of
        // the wait.
        return std::any_of(windows.begin(), windows.end(),
                           [&](auto& w) { return w.pid == panel.processId(); });
    }));
    EXPECT_GT(changes, 0);
    const auto windows = list->windows();
    const auto found =
        std::find_if(windows.begin(), windows.end(), [&](auto& w) { return w.pid == panel.processId(); });
    EXPECT_EQ(found->className, "Tint2");
    EXPECT_EQ(found->instanceName, "tint2");
    EXPECT_EQ(found->kind, WindowKind::dock);

    // Panels stand above ordinary windows; among those, the one raised last is highest.
    desktop::OtherWindow lower(100, 300, 200, 200);
    desktop::OtherWindow higher(300, 300, 200, 200);
    run("xdotool", {"windowactivate", "--sync", higher.id()});
    // The list runs from lowest to highest, so the search goes backwards and the first ordinary
    // window it meets is the highest, with the panel passed over. With none there it gives an
    // empty ClientWindow, and the wait simply tries again.
    const auto highestOrdinary = [&] {
        const auto all = list->windows();
        const auto w =
            std::find_if(all.rbegin(), all.rend(), [](auto& c) { return c.kind == WindowKind::normal; });
        return w == all.rend() ? ClientWindow{} : *w;
    };
    ASSERT_TRUE(waitUntil([&] { return highestOrdinary().id == higher.id().toUInt(); }));
    // Its own area, inside the frame that the window manager put at (300, 300).
    const Rect frame = highestOrdinary().frame;
    EXPECT_EQ(frame.size, (Size{200, 200}));
    EXPECT_NEAR(frame.minX(), 300, 10);
    // Heights count upwards from the bottom of the screen: 300 below the top of 1000 is 700. The
    // tolerance leaves room for the title bar above the window's own area.
    EXPECT_NEAR(frame.maxY(), 1000 - 300, 40);
    // Raising the window opened first shows that the order follows the stacking, not the order of
    // opening.
    run("xdotool", {"windowactivate", "--sync", lower.id()});
    EXPECT_TRUE(waitUntil([&] { return highestOrdinary().id == lower.id().toUInt(); }));
    panel.kill();
    panel.waitForFinished();
}
