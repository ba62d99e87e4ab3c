/*
 * Checks the arithmetic that sizes, places and resizes the settings panel, on plain numbers with
 * no window. Rectangles have their origin at the bottom left and y grows upward, so a panel's top
 * is its origin plus its height. A scale and a designed height give the size, the size is placed
 * beside the light or under the icon, and a frame can then be fitted to the screen. Dragging the
 * grip gives a new scale, and the resized panel gets a new origin from its old frame.
 */
#include "settings_panel/panel_geometry.h"

#include <gtest/gtest.h>

namespace pelm::panel_geometry {
namespace {

TEST(PanelSize, FollowsTheCardTheTourAndTheScreen) {
    // The first flag adds 66 points to the plain 420, and the second adds 84 more: 420, 486, 570.
    EXPECT_EQ(panelSize(1, designedHeight(false, false)), (Size{756, 420}));
    EXPECT_EQ(panelSize(1, designedHeight(true, false)), (Size{756, 486}));
    EXPECT_EQ(panelSize(1, designedHeight(true, true)), (Size{756, 570}));
    // 756 × 0.85 = 642.6 and 420 × 0.85 = 357: whole points.
    EXPECT_EQ(panelSize(0.85, 420), (Size{643, 357}));
    // A 700-point screen leaves the chosen scale alone, until card and tour strip make the panel 570 high.
    EXPECT_DOUBLE_EQ(shownScale(1.15, 700, 0.9, 420), 1.15);
    // The screen allows 700 × 0.9 = 630 points. At 1.15 a height of 420 needs 483 and fits, but
    // 570 needs 655.5, so the scale drops to 630 / 570, about 1.105.
    EXPECT_NEAR(shownScale(1.15, 700, 0.9, 570), 700 * 0.9 / 570, 1e-12);
}

TEST(PanelPlacement, BesideTheLightLeftWhenItFits) {
    const Size panel{756, 420};
    const Rect light = Rect::of(1000, 500, 120, 400);
    const auto left = placeBesideLight(panel, light, Rect::of(0, 0, 1920, 1050));
    EXPECT_TRUE(left.leftOfLight);
    // Six points of gap, and the tops level: the light ends at 500 + 400 = 900. For the light at
    // 300 below, the left side would start at -462, so the panel goes right, to 300 + 120 + 6 =
    // 426.
    EXPECT_EQ(left.origin, (Point{1000 - 6 - 756, 900 - 420}));
    const auto right = placeBesideLight(panel, Rect::of(300, 500, 120, 400), Rect::of(0, 0, 1920, 1050));
    EXPECT_FALSE(right.leftOfLight);
    EXPECT_EQ(right.origin.x, 426);
    EXPECT_EQ(placeUnderIcon(panel, Rect::of(1800, 1050, 24, 30)), (Point{1812 - 378, 1050 - 6 - 420}));
}

TEST(PanelPlacement, FittingKeepsOnScreenAndOffTheLight) {
    // The right edge is at 8 + 1904 = 1912. Places are held within this area before overlaps are
    // compared: in the last case left is pushed from -262 to 8 and right from 1306 to 1156.
    const Rect visible = Rect::of(8, 8, 1904, 1034);
    struct Case {
        const char* what;
        std::optional<Rect> light;
        Rect frame;
        Point expected;
    };
    const Case cases[] = {
        {"off the right edge, no light", std::nullopt, Rect::of(1500, 600, 756, 420), {1912 - 756, 600}},
        {"below the bottom", std::nullopt, Rect::of(100, -50, 756, 420), {100, 8}},
        {"clear of the light stays", Rect::of(1700, 600, 100, 400), Rect::of(100, 600, 756, 420), {100, 600}},
        {"over the light moves left of it",
         Rect::of(1000, 600, 100, 400),
         Rect::of(900, 600, 756, 420),
         {1000 - 6 - 756, 600}},
        {"no room left goes right", Rect::of(300, 600, 100, 400), Rect::of(200, 600, 756, 420), {406, 600}},
        // Neither side is clear: left overlaps 264 points across and right 144, so right wins.
        {"the smaller overlap", Rect::of(500, 600, 800, 400), Rect::of(600, 600, 756, 420), {1156, 600}},
    };
    for (const auto& c : cases) EXPECT_EQ(fitPanelFrame(c.light, c.frame, visible), c.expected) << c.what;
}

TEST(GripScale, ProjectsOnTheDiagonalWithinLimits) {
    const GripStart start{{500, 500}, 1, 100};
    // 100 right and 100 down add (100 × 756 + 100 × 420) / (756² + 420²).
    EXPECT_NEAR(gripScale({{500, 500}, 0.9, 100}, {600, 400}, 420, 1000, 0.9, false), 1.0572, 1e-4);
    // The same drag adds about 0.157, which from 1 would give 1.157, so the upper limit of 1.15
    // holds.
    EXPECT_DOUBLE_EQ(gripScale(start, {600, 400}, 420, 1000, 0.9, false), 1.15);
    EXPECT_DOUBLE_EQ(gripScale(start, {2000, -1000}, 420, 1000, 0.9, false), 1.15);
    // A low screen caps the scale below the smallest: it is followed during the drag, not on release.
    const double low = 300 * 0.9 / 420;
    // The drag goes 500 left and 400 up, which takes about 0.73 off and lands far below 0.8. The
    // limit is then 0.8, or the screen's 270 / 420, about 0.643, where that is lower.
    EXPECT_DOUBLE_EQ(gripScale(start, {0, 900}, 420, 300, 0.9, false), low);
    EXPECT_DOUBLE_EQ(gripScale(start, {0, 900}, 420, 300, 0.9, true), 0.8);
    EXPECT_DOUBLE_EQ(gripScale(start, {0, 900}, 420, 1000, 0.9, true), 0.8);
}

TEST(ResizedOrigin, KeepsTheTopAndTheEdgeTowardTheLight) {
    const Rect old = Rect::of(200, 300, 756, 420);
    // The top stays at 300 + 420 = 720, so y is 720 - 483 = 237. The flag keeps the right edge
    // instead of the left: 956 - 869 = 87. A given x wins over both, and a visible area pushes the
    // result inside it.
    EXPECT_EQ(resizedOrigin(old, {869, 483}, std::nullopt, false, std::nullopt), (Point{200, 237}));
    EXPECT_EQ(resizedOrigin(old, {869, 483}, std::nullopt, true, std::nullopt), (Point{87, 237}));
    EXPECT_EQ(resizedOrigin(old, {869, 483}, 150.0, true, std::nullopt), (Point{150, 237}));
    EXPECT_EQ(resizedOrigin(old, {869, 483}, std::nullopt, true, Rect::of(100, 250, 1000, 800)),
              (Point{100, 250}));
}

}  // namespace
}  // namespace pelm::panel_geometry
