// The glow picture, pixel by pixel against numbers worked out by hand, and its edge cases. The caches
// live for the whole test program, so every design here has an id of its own.

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "designs/glow_pictures.h"
#include "designs/picture_caches.h"

using namespace pelm;
using namespace pelm::ArtPictures;

namespace {

class GlowPictures : public fixture::DesignTest {
  protected:
    // The object fixture (30 x 20 pixels, lit colour in columns 5..24, rows 4..15) with a glow of radius
    // 5 around (10, 10) from red to blue; every size has the same radii, the glass being the glow.
    Design glowDesign(const QString& id, const QByteArray& extra = {}) {
        QByteArray json =
            R"({"name": "Glow", "glow": {"inner": "#ff0000", "outer": "#0000ff", "artColour": 0},
            "glowCentre": {"x": 10, "y": 10}, "glowRadii": {"rx": 5, "ry": 5},
            "glowGlass": {"rx": 5, "ry": 5}, "glowTop": 0)";
        if (!extra.isEmpty()) json += ", " + extra;
        json += "}";
        designs.add(id, json);
        fixture::objectPictures(designs, id);
        return fixture::mustLoad(designs.folder(id));
    }
};

QRgb pixel(const QImage& image, int column, int row) {
    return image.pixel(column, row);
}

TEST_F(GlowPictures, PixelsAsWorkedOutByHand) {
    // Row 5, column 5 stands for (10.5, 10.5): d = 0.1414, dither k = 1120 (53 of 97), alpha 0.7373;
    // red 1 - d and blue d, premultiplied.
    const auto picture = glowPicture(glowDesign("glow-hand"), GlowSize::large, true, false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(10, 10));
    EXPECT_EQ(pixel(*picture, 5, 5), qRgba(161, 0, 27, 188));
    // Row 1, column 5 stands for (10.5, 6.5): d = 0.7071, alpha 0.0851.
    EXPECT_EQ(pixel(*picture, 5, 1), qRgba(6, 0, 15, 22));
    // The corners lie outside the ellipse.
    EXPECT_EQ(pixel(*picture, 0, 0), 0u);
    EXPECT_EQ(pixel(*picture, 9, 9), 0u);
}

TEST_F(GlowPictures, FadesAboveItsTop) {
    // glowTop 8, glowFade 1: topFade = max(1, 0.6 x 3) = 1.8. Row 2 (y 7.5) at column 5: L = 1.791,
    // t = 0.279, F = 0.8634, alpha 0.2088. Row 0 (y 5.5) is past the fade: clear.
    const auto picture =
        glowPicture(glowDesign("glow-fade", R"("glowFade": 1, "glowTop": 8)"), GlowSize::large, true, false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixel(*picture, 5, 2), qRgba(26, 0, 27, 53));
    EXPECT_EQ(pixel(*picture, 5, 0), 0u);
}

TEST_F(GlowPictures, ArtColourPullsTowardTheLitPicture) {
    // With glowFade 1 the lit picture's middle counts: its colour (250, 230, 120). Half of it mixed in at
    // the centre pixel gives (173, 85, 58); twice it pushes green past the alpha, which holds it there.
    const auto half = glowPicture(glowDesign("glow-mix-half", R"("glowFade": 1, "glow": {"inner": "#ff0000",
        "outer": "#0000ff", "artColour": 0.5})"),
                                  GlowSize::large, true, false);
    const auto twice = glowPicture(glowDesign("glow-mix-twice", R"("glowFade": 1, "glow": {"inner": "#ff0000",
        "outer": "#0000ff", "artColour": 2})"),
                                   GlowSize::large, true, false);
    const auto absurd =
        glowPicture(glowDesign("glow-mix-absurd", R"("glowFade": 1, "glow": {"inner": "#ff0000",
        "outer": "#0000ff", "artColour": -1e308})"),
                    GlowSize::large, true, false);
    ASSERT_TRUE(half && twice && absurd);
    EXPECT_EQ(pixel(*half, 5, 5), qRgba(173, 85, 58, 188));
    EXPECT_EQ(pixel(*twice, 5, 5), qRgba(188, 188, 150, 188));
    for (const QImage* image : {&*twice, &*absurd}) {
        for (int row = 0; row < image->height(); ++row) {
            for (int column = 0; column < image->width(); ++column) {
                const QRgb p = image->pixel(column, row);
                EXPECT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << column << ", " << row;
            }
        }
    }
}

TEST_F(GlowPictures, LitColourCountsOnlyTheSolidMiddleBelowTheFade) {
    Design design = glowDesign("glow-lit-colour", R"("glowFade": 1)");
    const auto colour = litColour(design, *design.glowShape);
    ASSERT_TRUE(colour);
    EXPECT_NEAR((*colour)[0], 250 / 255.0, 1e-9);
    EXPECT_NEAR((*colour)[1], 230 / 255.0, 1e-9);
    EXPECT_NEAR((*colour)[2], 120 / 255.0, 1e-9);

    // Half transparent art does not count, nor does art above top + fade.
    QImage faint = fixture::box(30, 20, QRect(5, 4, 20, 12), QColor(250, 230, 120, 128));
    design.onImage = faint;
    EXPECT_FALSE(litColour(design, *design.glowShape));
    design.onImage = fixture::box(30, 20, QRect(5, 4, 20, 12), QColor(250, 230, 120));
    Design::GlowShape high = *design.glowShape;
    high.top = 12;
    high.fade = 1;  // only y >= 13 counts, and the middle half reaches 12.5
    EXPECT_FALSE(litColour(design, high));
}

TEST_F(GlowPictures, SizesLooksAndKeys) {
    const Design design = glowDesign("glow-sizes", R"("glowRadii": {"rx": 0.4, "ry": 30},
        "glowGlass": {"rx": 0.1, "ry": 10}, "glowLight": {"inner": "#00ff00", "outer": "#00ff00"},
        "coffeeLook": {"filament": "#ffffff", "glowInner": "#ffffff", "glowOuter": "#ffffff"})");
    // Radii below 1 are raised to 1: 2 pixels across whatever the size. Down: ceil(2 x (10 + 20 s)).
    for (const auto& [size, height] :
         {std::pair{GlowSize::small, 34}, {GlowSize::medium, 47}, {GlowSize::large, 60}}) {
        const auto picture = glowPicture(design, size, true, false);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), QSize(2, height));
    }
    const auto dark = glowPicture(design, GlowSize::large, true, false);
    const auto light = glowPicture(design, GlowSize::large, false, false);
    EXPECT_GT(qRed(dark->pixel(0, 30)), 0) << "the dark look uses glow";
    EXPECT_EQ(qRed(light->pixel(0, 30)), 0) << "the light look uses glowLight";
    EXPECT_GT(qGreen(light->pixel(0, 30)), 0);
    // The coffee glow is one picture per size, whatever the appearance.
    const auto hotDark = glowPicture(design, GlowSize::large, true, true);
    const auto hotLight = glowPicture(design, GlowSize::large, false, true);
    ASSERT_TRUE(hotDark && hotLight);
    EXPECT_EQ(hotDark->cacheKey(), hotLight->cacheKey());
    const QStringList keys = glowCache().keys();
    for (const char* key : {"glow-sizes-small-dark", "glow-sizes-large-dark", "glow-sizes-large-light",
                            "glow-sizes-large-hot"}) {
        EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
    }
    EXPECT_FALSE(keys.contains(QStringLiteral("glow-sizes-large-dark-hot")));
}

TEST_F(GlowPictures, NoPictureWithoutWhatItNeeds) {
    // Without glowLight both appearances use glow; the keys still differ.
    const Design plain = glowDesign("glow-plain");
    const auto dark = glowPicture(plain, GlowSize::large, true, false);
    const auto light = glowPicture(plain, GlowSize::large, false, false);
    ASSERT_TRUE(dark && light);
    EXPECT_EQ(*dark, *light);
    EXPECT_FALSE(glowPicture(plain, GlowSize::large, true, true)) << "no coffee look";

    Design unreadable = plain;
    unreadable.id = "glow-unreadable";
    unreadable.glowColours->outer = "blue";
    EXPECT_FALSE(glowPicture(unreadable, GlowSize::large, true, false));
    Design shapeless = plain;
    shapeless.id = "glow-shapeless";
    shapeless.glowShape.reset();
    EXPECT_FALSE(glowPicture(shapeless, GlowSize::large, true, false));
    // A glow too large for any bitmap takes the path of one that cannot be made.
    const Design huge = glowDesign("glow-huge", R"("glowRadii": {"rx": 100000, "ry": 100000})");
    EXPECT_FALSE(glowPicture(huge, GlowSize::large, true, false));
    const Design infinite = glowDesign("glow-infinite", R"("glowRadii": {"rx": 1e308, "ry": 1e308})");
    EXPECT_FALSE(glowPicture(infinite, GlowSize::large, true, false));
}

TEST_F(GlowPictures, EdgeAlpha) {
    QImage clearBorder = fixture::box(6, 5, QRect(1, 1, 4, 3), Qt::white);
    EXPECT_EQ(edgeAlpha(clearBorder, 0), 0);
    EXPECT_EQ(edgeAlpha(fixture::box(6, 5, QRect(0, 0, 6, 5), Qt::white), 0), 1);
    EXPECT_DOUBLE_EQ(edgeAlpha(fixture::box(6, 5, QRect(5, 2, 1, 1), QColor(0, 0, 0, 51)), 0), 0.2);
    EXPECT_EQ(edgeAlpha(QImage(), 0), 1);
}

TEST_F(GlowPictures, OnlyRoundUncutGlowsDrawUpright) {
    EXPECT_TRUE(glowLooksSameTurned(glowDesign("glow-round"), GlowSize::large));
    EXPECT_FALSE(glowLooksSameTurned(glowDesign("glow-oval", R"("glowRadii": {"rx": 5, "ry": 7},
        "glowGlass": {"rx": 5, "ry": 7})"),
                                     GlowSize::large));
    EXPECT_FALSE(glowLooksSameTurned(glowDesign("glow-cut", R"("glowTop": 8)"), GlowSize::large));
    EXPECT_FALSE(glowLooksSameTurned(glowDesign("glow-cut-below", R"("glowBottom": 12)"), GlowSize::large));
}

}  // namespace
