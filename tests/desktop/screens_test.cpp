// The screens as the program sees them on the test desktop: 1600 x 1000 with a 30-point bar on top.

#include "platform/screens.h"

#include <gtest/gtest.h>

#include "designs/choices.h"

using namespace pelm;

TEST(Screens, ThePrimaryScreenAndItsWorkAreaCountUpwardFromTheBottom) {
    const auto screens = Screens::all();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, Rect::of(0, 0, 1600, 1000));
    // The bar takes the top 30 points: in y-up points the work area ends 30 below the top.
    EXPECT_EQ(screens[0].visibleFrame, Rect::of(0, 0, 1600, 970));
    EXPECT_EQ(Screens::toQt(Rect::of(10, 900, 100, 50)), QRect(10, 50, 100, 50));
    EXPECT_EQ(Screens::fromQt(QRect(10, 50, 100, 50)), Rect::of(10, 900, 100, 50));
    EXPECT_EQ(refreshPrimaryScreenHeight(), 1000);
}
