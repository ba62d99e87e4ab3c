#include "platform/work_area.h"

#include <gtest/gtest.h>

using namespace pelm;

namespace {

const QSize kDisplay(1600, 1000);
const QRect kScreen(0, 0, 1600, 1000);

Strut strut(std::vector<std::uint32_t> numbers, QSize display = kDisplay) {
    return *Strut::fromNumbers(numbers, display);
}

}  // namespace

TEST(WorkArea, TheTopBarAndABottomPanelLeaveTheRestWithThePanelsOwnStretch) {
    const Strut bar = strut({0, 0, 30, 0, 0, 0, 0, 0, 0, 1599, 0, 0});
    const Strut dock = strut({0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 400, 1199});
    const WorkArea area = workAreaOf(kScreen, kDisplay, {bar, dock});
    EXPECT_EQ(area.visible, QRect(0, 30, 1600, 930));
    EXPECT_EQ(area.bottomPanel, QRect(400, 960, 800, 40));

    // A plain strut spans its whole edge.
    const WorkArea plain = workAreaOf(kScreen, kDisplay, {strut({0, 0, 0, 50})});
    EXPECT_EQ(plain.visible, QRect(0, 0, 1600, 950));
    EXPECT_EQ(plain.bottomPanel, QRect(0, 950, 1600, 50));

    // Side panels take their side.
    const WorkArea sides = workAreaOf(kScreen, kDisplay, {strut({48, 60, 0, 0, 0, 999, 0, 999, 0, 0, 0, 0})});
    EXPECT_EQ(sides.visible, QRect(48, 0, 1492, 1000));
    EXPECT_FALSE(sides.bottomPanel);
}

TEST(WorkArea, EachScreenFeelsOnlyTheStrutsThatReachIt) {
    // Two screens side by side, the right one shorter: struts count from the whole display's edges.
    const QSize display(2880, 1200);
    const QRect left(0, 0, 1920, 1200), right(1920, 0, 960, 900);
    const Strut leftDock = strut({0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 1919}, display);
    // The right screen's bottom panel ends 300 + 40 pixels above the display's bottom.
    const Strut rightDock = strut({0, 0, 0, 340, 0, 0, 0, 0, 0, 0, 1920, 2879}, display);
    EXPECT_EQ(workAreaOf(left, display, {leftDock, rightDock}).visible, QRect(0, 0, 1920, 1150));
    const WorkArea r = workAreaOf(right, display, {leftDock, rightDock});
    EXPECT_EQ(r.visible, QRect(1920, 0, 960, 860));
    EXPECT_EQ(r.bottomPanel, QRect(1920, 860, 960, 40));
}

TEST(WorkArea, StrutsThatWouldLeaveNoRoomAreNotBelieved) {
    EXPECT_FALSE(Strut::fromNumbers({1, 2}, kDisplay));
    // Huge numbers are kept to the display; a strut that takes the whole screen is ignored.
    const Strut greedy = strut({0, 0, 4000000000u, 4000000000u, 0, 0, 0, 0, 0, 4000000000u, 0, 4000000000u});
    EXPECT_EQ(workAreaOf(kScreen, kDisplay, {greedy}).visible, kScreen);
    EXPECT_FALSE(workAreaOf(kScreen, kDisplay, {greedy}).bottomPanel);
    // Crossed ends name no stretch.
    EXPECT_EQ(workAreaOf(kScreen, kDisplay, {strut({0, 0, 30, 0, 0, 0, 0, 0, 900, 100, 0, 0})}).visible,
              kScreen);
}
