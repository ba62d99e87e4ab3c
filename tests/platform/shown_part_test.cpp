// Where the compositor picks a window by its box, a floating window at rest stands on the display as its
// resting box alone.

#include "platform/linux/shown_part.h"

#include <gtest/gtest.h>

namespace pelm::linux_desktop {
namespace {

TEST(ShownPart, IsTheRestingBoxFlippedAndGrownToWholePointsOnlyWhereTheCompositorPassesOverTheRegion) {
    const QSize whole(100, 200);
    const QRect all(0, 0, 100, 200);
    // 10 points from the left, 20 up from the bottom, 30 x 40: its top edge is 200 - 60 = 140 from the top.
    const Rect box = Rect::of(10, 20, 30, 40);
    struct Case {
        const char* what;
        std::optional<Rect> box;
        InputRegions regions;
        bool ignoresMouse;
        QRect shown;
    };
    const Case cases[] = {
        {"the X server decides", box, InputRegions::honoured, true, all},
        {"a window that takes the pointer everywhere", box, InputRegions::passedOver, false, all},
        {"no resting box", std::nullopt, InputRegions::passedOver, true, all},
        {"the box", box, InputRegions::passedOver, true, QRect(10, 140, 30, 40)},
        {"fractions grow outward", Rect::of(10.5, 20.5, 30, 40), InputRegions::passedOver, true,
         QRect(10, 139, 31, 41)},
        {"what lies outside is cut off", Rect::of(-10, 150, 30, 100), InputRegions::passedOver, true,
         QRect(0, 0, 20, 50)},
        {"a box beside the window keeps a pixel", Rect::of(500, 0, 10, 10), InputRegions::passedOver, true,
         QRect(0, 0, 1, 1)},
        {"an empty box keeps a pixel", Rect::of(10, 20, 0, 0), InputRegions::passedOver, true,
         QRect(0, 0, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownPart(whole, c.box, c.regions, c.ignoresMouse), c.shown) << c.what;
}

}  // namespace
}  // namespace pelm::linux_desktop
