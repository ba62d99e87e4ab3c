// The pointer, asked for, and clicks anywhere while they are watched.

#include "platform/pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "desktop_tools.h"

using namespace pelm;
using desktop::run;
using desktop::waitUntil;

TEST(Pointer, ItsLocationCountsUpwardFromTheBottom) {
    desktop::movePointer(300, 400);
    // The tool counts y from the top, pointerLocation() from the bottom: on this screen the two
    // add up to 1000, so 400 becomes 600.
    EXPECT_EQ(pointerLocation(), (Point{300, 600}));
}

TEST(Pointer, ClicksElsewhereAreHeardOnlyWhileWatched) {
    // Covers x from 400 to 800 and y from 300 to 600 from the top, so the click at (500, 450)
    // lands in it.
    desktop::OtherWindow other(400, 300, 400, 300);
    std::vector<std::pair<PointerButton, Point>> clicks;
    auto watch = RawClickWatch::make();
    ASSERT_TRUE(watch);
    watch->onClick = [&](PointerButton button, Point at) { clicks.emplace_back(button, at); };

    desktop::movePointer(500, 450);
    run("xdotool", {"click", "3"});
    ASSERT_TRUE(waitUntil([&] { return clicks.size() == 1; }));
    EXPECT_EQ(clicks[0].first, PointerButton::right);
    EXPECT_EQ(clicks[0].second, (Point{500, 550}));
    EXPECT_TRUE(waitUntil([&] { return other.presses() == 1; })) << "the click still reaches its window";
    // The wheel is no click.
    run("xdotool", {"click", "4"});
    desktop::settle();
    EXPECT_EQ(clicks.size(), 1u);

    watch.reset();
    run("xdotool", {"click", "1"});
    // The window counts the right click, the wheel step and this one. The third press proves that
    // the click arrived, so the unchanged list below means the watch was silent.
    EXPECT_TRUE(waitUntil([&] { return other.presses() == 3; }));
    desktop::settle();
    EXPECT_EQ(clicks.size(), 1u);
}
