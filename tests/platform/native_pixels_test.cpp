#include "platform/native_pixels.h"

#include <gtest/gtest.h>

using namespace pelm;

TEST(NativePixels, EachScreenScalesFromItsOwnCorner) {
    // A screen of 2 pixels a point at the left, 1280 x 800 points; beside it, at the display's pixel 2560, a
    // screen of 1 pixel a point.
    const NativePixels pixels({{QRect(0, 0, 1280, 800), 2}, {QRect(2560, 0, 1920, 1080), 1}});
    EXPECT_EQ(pixels.toQt(QPointF(1000, 600)), QPointF(500, 300));
    EXPECT_EQ(pixels.toQt(QPointF(2600, 100)), QPointF(2600, 100));
    EXPECT_EQ(pixels.toQt(QRect(200, 100, 400, 60)), QRectF(100, 50, 200, 30));
    EXPECT_EQ(pixels.toNative(QPointF(500, 300)), QPoint(1000, 600));
    EXPECT_EQ(pixels.toNative(QRectF(100, 50, 200, 30)), QRect(200, 100, 400, 60));
    EXPECT_EQ(pixels.toNative(QRectF(2600, 10, 50, 50)), QRect(2600, 10, 50, 50));
    // A pixel on no screen goes by the nearest one.
    EXPECT_EQ(pixels.toQt(QPointF(-20, 0)), QPointF(-10, 0));

    const NativePixels none({});
    EXPECT_EQ(none.toQt(QPointF(7, 8)), QPointF(7, 8));
}
