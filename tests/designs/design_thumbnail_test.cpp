#include <gtest/gtest.h>

#include "design_fixture.h"

using namespace pelm;

namespace {

class DesignThumbnail : public fixture::DesignTest {};

}  // namespace

TEST_F(DesignThumbnail, AKnobIsDrawnWithItsStringAndHandle) {
    fixture::knobPictures(designs, "k");
    const Design d = fixture::mustLoad(designs.add("k", fixture::knobJSON));
    // The design spans 20 x 30 points with the handle's bottom at 0: scale 2 into 40 x 60 points.
    const QImage off = d.thumbnail(false, 40, 60);
    ASSERT_FALSE(off.isNull());
    EXPECT_EQ(off.size(), QSize(80, 120));
    EXPECT_DOUBLE_EQ(off.devicePixelRatio(), 2);
    EXPECT_EQ(off.pixelColor(40, 50).rgb(), fixture::bodyColour.rgb());
    EXPECT_EQ(off.pixelColor(40, 115).rgb(), fixture::knobColour.rgb());
    // The pull string between the pull anchor (y 10) and the handle top (y 6), 3 points wide.
    const QColor string = off.pixelColor(40, 88);
    EXPECT_NEAR(string.redF(), 0.42, 0.02);
    EXPECT_EQ(string.alpha(), 255);
    EXPECT_EQ(off.pixelColor(10, 88).alpha(), 0);
    const QImage on = d.thumbnail(true, 40, 60);
    EXPECT_EQ(on.pixelColor(40, 50).rgb(), fixture::litColour.rgb());
}

TEST_F(DesignThumbnail, AHandleBelowThePictureIsFittedInAndTheDesignCentred) {
    fixture::knobPictures(designs, "long");
    const Design d = fixture::mustLoad(designs.add("long", R"({"name": "Long", "stringLength": 40,
        "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 20, "y": 40}})"));
    ASSERT_NEAR(d.handleBox->minY(), -16, 1e-9);
    // Content 20 x 46 points: r = 60 / 46, centred across.
    const QImage image = d.thumbnail(false, 40, 60);
    const double r = 60.0 / 46;
    const double ox = (40 - 20 * r) / 2;
    EXPECT_EQ(image.pixelColor(40, 118).rgb(), fixture::knobColour.rgb());  // the knob reaches the bottom
    // The body spans design x 5..15, shown from ox + 5r to ox + 15r: centred on x = 20 points.
    EXPECT_NEAR(ox + 10 * r, 20, 1e-12);
    const int left = static_cast<int>(std::floor((ox + 5 * r) * 2));
    const int right = static_cast<int>(std::ceil((ox + 15 * r) * 2));
    // Smooth scaling leaves the colour within a step or two of the picture's.
    for (const int x : {left + 2, right - 3}) {
        const QColor inside = image.pixelColor(x, 40);
        EXPECT_NEAR(inside.red(), fixture::bodyColour.red(), 2) << x;
        EXPECT_NEAR(inside.blue(), fixture::bodyColour.blue(), 2) << x;
        EXPECT_EQ(inside.alpha(), 255) << x;
    }
    EXPECT_EQ(image.pixelColor(left - 1, 40).alpha(), 0);
    EXPECT_EQ(image.pixelColor(right, 40).alpha(), 0);
    EXPECT_EQ(left + right, 80);
}

TEST_F(DesignThumbnail, AnObjectAndAbsurdSizes) {
    fixture::objectPictures(designs, "o");
    const Design d = fixture::mustLoad(designs.add("o", fixture::objectJSON));
    const QImage image = d.thumbnail(true, 30, 20);
    EXPECT_EQ(image.size(), QSize(60, 40));
    EXPECT_EQ(image.pixelColor(30, 20).rgb(), fixture::litColour.rgb());
    EXPECT_TRUE(d.thumbnail(true, 0, 20).isNull());
    EXPECT_TRUE(d.thumbnail(true, -3, 20).isNull());
    EXPECT_TRUE(d.thumbnail(true, 1e308, 20).isNull());
    EXPECT_TRUE(d.thumbnail(true, std::nan(""), 20).isNull());
}
