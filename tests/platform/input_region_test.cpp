#include "platform/input_region.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pelm;

TEST(InputRegion, RectanglesFlipToTheDisplaysPixelsAtEachScale) {
    const Size window{100, 200};
    // 10 points from the left, 20 up from the bottom, 30 x 40: the top edge is 200 - 60 = 140 from the top.
    const auto region = InputRegion::of({Rect::of(10, 20, 30, 40)});
    EXPECT_EQ(region.devicePixels(window, 1), std::vector<QRect>{QRect(10, 140, 30, 40)});
    EXPECT_EQ(region.devicePixels(window, 2), std::vector<QRect>{QRect(20, 280, 60, 80)});
    // Fractions grow outward to whole pixels.
    EXPECT_EQ(InputRegion::of({Rect::of(0.4, 0.6, 1.2, 1.2)}).devicePixels(window, 1),
              std::vector<QRect>{QRect(0, 198, 2, 2)});
    // What lies outside the window is cut off; what is left of nothing goes.
    EXPECT_EQ(
        InputRegion::of({Rect::of(-10, 150, 30, 100), Rect::of(500, 0, 10, 10)}).devicePixels(window, 1),
        std::vector<QRect>{QRect(0, 0, 20, 50)});
    EXPECT_EQ(InputRegion::whole().devicePixels(window, 2), std::vector<QRect>{QRect(0, 0, 200, 400)});
    EXPECT_TRUE(InputRegion::none().devicePixels(window, 1).empty());
}

TEST(InputRegion, NumbersFromOutsideStayInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    const auto pixels = InputRegion::of({Rect::of(nan, 0, huge, huge)}).devicePixels({100, 100}, nan);
    EXPECT_TRUE(pixels.empty() || QRect(0, 0, 100, 100).contains(pixels.front()));
    EXPECT_TRUE(InputRegion::of({Rect::of(0, 0, nan, 10)}).isEmpty());
}

TEST(InputRegion, ContainsOnlyWithinTheWindow) {
    const Size window{100, 100};
    EXPECT_TRUE(InputRegion::whole().contains({50, 50}, window));
    EXPECT_FALSE(InputRegion::whole().contains({150, 50}, window));
    EXPECT_FALSE(InputRegion::none().contains({50, 50}, window));
    const auto region = InputRegion::of({Rect::of(0, 0, 10, 10), Rect::of(90, 90, 20, 20)});
    EXPECT_TRUE(region.contains({5, 5}, window));
    EXPECT_TRUE(region.contains({95, 95}, window));
    EXPECT_FALSE(region.contains({105, 95}, window));
    EXPECT_FALSE(region.contains({50, 50}, window));
}

// Cells on in a grid become few rectangles: a run that repeats the one below grows it upward, any other run
// starts a rectangle of its own.
TEST(InputRegion, CellsBecomeRunsThatGrowUpward) {
    // Row 0 at the bottom: "##.#", row 1 "##.#", row 2 ".##.".
    const std::vector<std::uint8_t> cells{1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0};
    const auto region = InputRegion::ofCells(cells, 4, 3, {10, 20});
    EXPECT_EQ(region.rects(),
              (std::vector<Rect>{Rect::of(10, 20, 2, 2), Rect::of(13, 20, 1, 2), Rect::of(11, 22, 2, 1)}));
    const Size window{40, 40};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(region.contains({10 + x + 0.5, 20 + y + 0.5}, window),
                      cells[std::size_t(y * 4 + x)] != 0);
    }
    EXPECT_TRUE(InputRegion::ofCells({0, 0, 0, 0}, 2, 2, {}).isEmpty());
    EXPECT_TRUE(InputRegion::ofCells({1}, 2, 2, {}).isEmpty()) << "too few cells for the grid";
}
