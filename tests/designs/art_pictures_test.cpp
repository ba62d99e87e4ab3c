// The derived pictures and their caches: the black cord, the resampled copy, the hot tint, what an art
// layer shows, and the pre-render that fills the caches ahead of time.

#include <gtest/gtest.h>

#include <chrono>

#include "art_fixture.h"
#include "designs/art_pictures.h"
#include "designs/fairy_lights.h"
#include "designs/picture_caches.h"

using namespace pelm;
using namespace pelm::ArtPictures;

namespace {

using ArtPictureTest = fixture::DesignTest;

// The text becomes part of the cache keys of resampled pictures, so two different scales must not
// share one. 0.1 + 0.2 is not the same double as 0.3 and needs all 17 digits to be told apart; a
// whole number still gets its point, 1 as 1.0.
TEST(ScaleText, ShortestDecimalWithAPoint) {
    EXPECT_EQ(scaleText(0.75), "0.75");
    EXPECT_EQ(scaleText(1), "1.0");
    EXPECT_EQ(scaleText(0.66), "0.66");
    EXPECT_EQ(scaleText(0.1 + 0.2), "0.30000000000000004");
}

TEST_F(ArtPictureTest, BlackCordFadesOutAroundTheRegionsLowerEdge) {
    const QImage picture = fixture::box(4, 8, QRect(0, 0, 4, 8), QColor(200, 100, 50));
    const QImage black = blackCordPicture(picture, "black-rows", Design::PixelRect{0, 0, 4, 4});
    // Luma 0.488 gives the grey 0.141 (36); rows 2 to 5 blend from it by 0.875, 0.625, 0.375, 0.125.
    const int expected[][3] = {{36, 36, 36}, {36, 36, 36},  {56, 44, 37},
                               {97, 60, 41}, {138, 76, 45}, {179, 92, 48}};
    // The fade reaches two pixels to either side of the region's lower edge at 4 and is weighed at
    // the middle of each row. Row 2 keeps (6 - 2.5) / 4 = 0.875 of the grey, so its red is 0.875 *
    // 36 + 0.125 * 200, about 56.
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(black.pixel(2, row), qRgb(expected[row][0], expected[row][1], expected[row][2])) << row;
    }
    EXPECT_EQ(black.pixel(2, 6), qRgb(200, 100, 50)) << "two pixels below the edge and further: untouched";
    EXPECT_EQ(black.pixel(2, 7), qRgb(200, 100, 50));

    // Columns outside the region stay; with no region the whole picture turns grey.
    const QImage narrow = blackCordPicture(picture, "black-narrow", Design::PixelRect{1, 0, 2, 4});
    EXPECT_EQ(narrow.pixel(0, 0), qRgb(200, 100, 50));
    // The region covers columns 1 and 2; column 3 is its right edge and already lies outside.
    EXPECT_EQ(narrow.pixel(1, 0), qRgb(36, 36, 36));
    EXPECT_EQ(narrow.pixel(3, 0), qRgb(200, 100, 50));
    const QImage whole = blackCordPicture(picture, "black-whole");
    EXPECT_EQ(whole.pixel(3, 7), qRgb(36, 36, 36));
    // The function puts its own "black-" before the name it is given, hence the doubled word.
    EXPECT_TRUE(pictureCache().keys().contains("black-black-whole"));
    EXPECT_EQ(blackCordPicture(QImage(), "black-nothing"), QImage()) << "falls back, uncached";
    EXPECT_FALSE(pictureCache().keys().contains("black-black-nothing"));
}

TEST_F(ArtPictureTest, OneScaleOfAPictureIsKept) {
    const QImage picture = fixture::box(40, 20, QRect(0, 0, 40, 20), Qt::red);
    EXPECT_EQ(resampledPicture(picture, "scales", 0.75).size(), QSize(30, 15));
    EXPECT_EQ(resampledPicture(picture, "scales", 0.5).size(), QSize(20, 10));
    EXPECT_EQ(resampledPicture(picture, "scales-other", 0.25).size(), QSize(10, 5));
    const QStringList keys = pictureCache().keys();
    // Asking for 0.5 dropped the 0.75 entry of the same picture, so resizing a light does not pile
    // up copies.
    EXPECT_FALSE(keys.contains("resampled-scales-0.75"));
    EXPECT_TRUE(keys.contains("resampled-scales-0.5"));
    EXPECT_TRUE(keys.contains("resampled-scales-other-0.25")) << "another key keeps its own";
    // 40 * 0.001 would round to a width of 0; each side is held to at least one pixel.
    EXPECT_EQ(resampledPicture(picture, "scales-tiny", 0.001).size(), QSize(1, 1));
}

TEST_F(ArtPictureTest, HotTintKeepsOnlyTheBrightest) {
    QImage picture = fixture::canvas(3, 1);
    picture.setPixelColor(0, 0, QColor(255, 255, 255));
    picture.setPixelColor(1, 0, QColor(179, 179, 179));
    picture.setPixelColor(2, 0, QColor(100, 100, 100));
    Design design;
    design.id = "hot-tint";
    const auto hot = hotPicture(picture, "#ff8000", design);
    ASSERT_TRUE(hot);
    // The colour channels come already multiplied by the alpha. White gives alpha 0.7 * 255, about
    // 179, and the tint's green 0x80 then becomes 128 * 179 / 255, about 90. The next pixel
    // follows the same rule with alpha 91: 128 * 91 / 255 is about 46.
    EXPECT_EQ(hot->pixel(0, 0), qRgba(179, 90, 0, 179)) << "white: 70 % of its alpha";
    EXPECT_EQ(hot->pixel(1, 0), qRgba(91, 46, 0, 91));
    EXPECT_EQ(qAlpha(hot->pixel(2, 0)), 0);
    EXPECT_TRUE(pictureCache().keys().contains("hot-hot-tint-#ff8000"));
    // QColor would know this colour name, but the tint gives no picture for it.
    EXPECT_FALSE(hotPicture(picture, "orange", design));
}

TEST_F(ArtPictureTest, WhatAnArtLayerShows) {
    artfixture::bulb(designs, "shown-bulb");
    const Design loaded = fixture::mustLoad(designs.folder("shown-bulb"));
    DesignChoices black;
    black.cordStyle = CordStyle::black;
    black.sizePercent = 100;
    const Design shown = loaded.configured(black);
    // At scale 1 the width check below would pass without any resampling, so the design has to be
    // shown smaller than its picture.
    ASSERT_LT(shown.artScale, 1);
    const QImage off = picture(*shown.offImage, "off", shown);
    EXPECT_EQ(off.width(), static_cast<int>(std::lround(shown.offImage->width() * shown.artScale)));
    const QStringList keys = pictureCache().keys();
    // The picture passes through two steps, each with its own entry: first the black variant at
    // full size, then the scaled copy of that variant. The second key carries "-black" so that it
    // cannot be mistaken for the classic copy at the same scale.
    EXPECT_TRUE(keys.contains("black-shown-bulb-off"));
    EXPECT_TRUE(keys.contains("resampled-shown-bulb-off-black-" + scaleText(shown.artScale)));
    // The socket turned grey, the glass kept its colour (checked on the unscaled black variant).
    const QImage grey = *pictureCache().find("black-shown-bulb-off");
    const QColor socket = grey.pixelColor(60, 20), glass = grey.pixelColor(60, 120);
    // Equal red and blue show the grey without tying the test to one shade.
    EXPECT_EQ(socket.red(), socket.blue());
    EXPECT_EQ(glass, shown.offImage->pixelColor(60, 120));
}

TEST_F(ArtPictureTest, PrerenderFillsEveryCacheOnItsOwnThread) {
    artfixture::bulb(designs, "pre-bulb");
    artfixture::fairy(designs, "pre-fairy");
    std::vector<Design> loaded{fixture::mustLoad(designs.folder("pre-bulb")),
                               fixture::mustLoad(designs.folder("pre-fairy"))};
    auto done = prerender(loaded, 100);
    // The caches may only be judged once the future is ready; until then the other thread can
    // still be filling them, so the test stops here if the time runs out.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The keys hold the scale as text, so it has to be worked out for the same 100 percent that
    // was passed to prerender.
    const double scale = loaded[0].shownScale(100).scale;
    const QStringList pictures = pictureCache().keys();
    for (const QString& key :
         {"resampled-pre-bulb-off-classic-" + scaleText(scale),
          "resampled-pre-bulb-on-classic-" + scaleText(scale), QStringLiteral("black-pre-bulb-off"),
          "resampled-pre-bulb-on-black-" + scaleText(scale)}) {
        EXPECT_TRUE(pictures.contains(key)) << key.toStdString();
    }
    EXPECT_FALSE(pictures.contains("black-pre-fairy-off")) << "no socket region: classic only";
    const QStringList glows = glowCache().keys();
    // Three sizes in two looks make six glows for the bulb.
    for (const char* size : {"small", "medium", "large"}) {
        for (const char* look : {"dark", "light"}) {
            EXPECT_TRUE(glows.contains(QStringLiteral("pre-bulb-%1-%2").arg(size, look)));
        }
    }
    EXPECT_FALSE(glows.contains("pre-bulb-large-hot")) << "the coffee glow is not pre-rendered";
    EXPECT_TRUE(maskCache().keys().contains("pre-fairy"));
}

}  // namespace
