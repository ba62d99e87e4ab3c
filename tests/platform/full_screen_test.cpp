/*
 * Checks when a full-screen window counts as being in front, using window lists built by hand. Two
 * helpers make a full-screen and an ordinary window, the table varies them, and one loop asks
 * fullScreenWindowInFront() about each list for the same screen, process and workspace.
 */
#include <gtest/gtest.h>

#include "platform/window_list.h"

using namespace pelm;

namespace {

const Rect kScreen = Rect::of(0, 0, 1600, 1000);
constexpr int kOwnPid = 77;

ClientWindow fullScreen() {
    ClientWindow w;
    w.pid = 10;
    w.frame = kScreen;
    w.fullScreen = true;
    return w;
}

// Its process differs from both the full-screen window's and our own, so it counts as another
// program's window.
ClientWindow ordinary(Rect frame = Rect::of(100, 100, 400, 300)) {
    ClientWindow w;
    w.pid = 11;
    w.frame = frame;
    return w;
}

}  // namespace

TEST(FullScreen, TheFrontmostOrdinaryWindowOnTheScreenDecides) {
    // Changes one field of a fresh full-screen window, so that a row's result hangs on that field
    // alone.
    auto with = [](auto change) {
        ClientWindow w = fullScreen();
        change(w);
        return w;
    };
    ClientWindow panel = ordinary(Rect::of(0, 970, 1600, 30));
    panel.kind = WindowKind::dock;
    ClientWindow dialog = ordinary();
    dialog.transient = true;
    ClientWindow ours = ordinary();
    ours.pid = kOwnPid;
    // Starts at x = 1600, just where kScreen ends, so the two do not overlap.
    ClientWindow elsewhere = ordinary(Rect::of(1600, 0, 800, 600));
    ClientWindow otherWorkspace = ordinary();
    otherWorkspace.workspace = 1;

    struct Case {
        const char* what;
        // The last entry is the frontmost: swapping the two windows in the second and third rows
        // with an ordinary window flips the result.
        std::vector<ClientWindow> lowestFirst;
        bool inFront;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"a full-screen window", {fullScreen()}, true},
        {"an ordinary window in front of it", {fullScreen(), ordinary()}, false},
        {"an ordinary window behind it", {ordinary(), fullScreen()}, true},
        {"a panel, a dialog, our own window and one on another screen in front",
         {fullScreen(), panel, dialog, ours, elsewhere},
         true},
        {"an ordinary window on another workspace in front", {fullScreen(), otherWorkspace}, true},
        {"minimised", {with([](auto& w) { w.minimised = true; })}, false},
        {"on another workspace", {with([](auto& w) { w.workspace = 1; })}, false},
        {"on every workspace", {with([](auto& w) { w.workspace = -1; })}, true},
        {"on another screen", {with([](auto& w) { w.frame = Rect::of(1600, 0, 800, 600); })}, false},
        {"our own", {with([](auto& w) { w.pid = kOwnPid; })}, false},
        {"of a window that names no process", {with([](auto& w) { w.pid = 0; })}, true},
        {"only sized to the screen", {with([](auto& w) { w.fullScreen = false; })}, false},
    };
    // The final 0 is the current workspace; a window with workspace -1 counts as being on it too.
    for (const Case& c : cases)
        EXPECT_EQ(fullScreenWindowInFront(c.lowestFirst, kScreen, kOwnPid, 0), c.inFront) << c.what;
}
