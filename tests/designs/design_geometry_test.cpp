// The geometry queries of a design record, on records filled in by hand and on loaded fixtures.

#include <gtest/gtest.h>

#include <numbers>

#include "design_fixture.h"

using namespace pelm;

namespace {

class DesignGeometry : public fixture::DesignTest {};

// A record with a solid mask of 10 x 10 cells whose cells (3..6, 2..5) are solid, at fit scale 1.
Design masked() {
    Design d;
    d.fitScale = 1;
    d.size = d.artSize = Size{10, 10};
    d.solidWidth = 10;
    d.solidHeight = 10;
    d.solid.assign(100, false);
    for (std::size_t row = 2; row <= 5; ++row) {
        for (std::size_t column = 3; column <= 6; ++column) d.solid[column + row * 10] = true;
    }
    d.cordAnchor = Point{5, 10};
    d.clearBelowY = 100;
    return d;
}

Design glowing() {
    Design d;
    d.fitScale = 0.5;
    d.size = d.artSize = Size{20, 30};
    d.cordAnchor = Point{10, 30};
    Design::GlowShape g;
    g.centre = {40, 40};  // pixels: (10, 20) in design points
    g.rx = 40;
    g.ry = 30;
    g.gx = 10;
    g.gy = 6;
    d.glowShape = g;
    return d;
}

}  // namespace

TEST_F(DesignGeometry, ThePullFeelInForceFollowsTheSwingPreset) {
    Design d;
    d.fitScale = 0.5;
    d.artScale = 0.8;
    d.pullAll = Design::PullFeel{10, 4, 6};
    d.pullNatural = Design::PullFeel{20, std::nullopt, std::nullopt};
    setCurrentSwingPreset(SwingPreset::natural);
    EXPECT_DOUBLE_EQ(*d.pullDipPoints(), 20 * 0.5 * 0.5 * 0.8);
    EXPECT_DOUBLE_EQ(d.pullTiltRadians(), 0);
    for (auto preset : {SwingPreset::stiff, SwingPreset::loose}) {
        setCurrentSwingPreset(preset);
        EXPECT_DOUBLE_EQ(*d.pullDipPoints(), 10 * 0.5 * 0.5 * 0.8);
        EXPECT_DOUBLE_EQ(d.pullTiltRadians(), 6 * std::numbers::pi / 180);
    }
    d.pullNatural.reset();
    setCurrentSwingPreset(SwingPreset::natural);
    EXPECT_DOUBLE_EQ(*d.pullDipPoints(), 2);

    d.slotInDock = true;
    EXPECT_DOUBLE_EQ(*d.pullDipPoints(), 4 * 0.5 * 0.5 * 0.8);
    EXPECT_DOUBLE_EQ(d.pullTiltRadians(), 0);
    d.pullAll->dockDipPx.reset();
    EXPECT_DOUBLE_EQ(*d.pullDipPoints(), 0);

    Design none;
    EXPECT_FALSE(none.pullDipPoints());
    EXPECT_DOUBLE_EQ(none.pullTiltRadians(), 0);
}

TEST_F(DesignGeometry, AChainDesignDipsByItsChainTopOffset) {
    Design d;
    d.artScale = 0.99;
    d.knot = Point{10, 30};
    d.pullAll = Design::PullFeel{10, std::nullopt, std::nullopt};
    EXPECT_DOUBLE_EQ(*d.pullDipPoints(), 0);  // no chain joints
    EXPECT_DOUBLE_EQ(d.chainTopOffset(), 0);
    d.chainJoints = Design::ChainJoints{15, 5};
    d.topCordMaxExtraPx = 400;
    d.defaultTopCord = d.topCord = 30;
    EXPECT_NEAR(d.chainTopOffset(), 0.12 * 25 * 0.99, 1e-12);
    EXPECT_NEAR(*d.pullDipPoints(), 0.12 * 25 * 0.99, 1e-12);
    // 50 points of top cord above the default: 100 points of extra cord, at the fixed cord scale 0.66.
    d.topCord = 80;
    EXPECT_NEAR(d.chainTopOffset(), (25 * 0.99 + 0.66 * 100) * 0.12, 1e-12);
    d.cordFollowsSize = true;
    EXPECT_NEAR(d.chainTopOffset(), (25 * 0.99 + 0.99 * 100) * 0.12, 1e-12);
    // The extra is capped at half of topCordMaxExtraPx.
    d.cordFollowsSize = false;
    d.topCord = 500;
    EXPECT_NEAR(d.chainTopOffset(), (25 * 0.99 + 0.66 * 200) * 0.12, 1e-12);
    d.topCord = 0;
    EXPECT_NEAR(d.chainTopOffset(), 0.12 * 25 * 0.99, 1e-12);
    d.knot.reset();
    EXPECT_DOUBLE_EQ(d.chainTopOffset(), 0);
}

TEST_F(DesignGeometry, GlowRectScalesBetweenTheGlassAndTheFullGlow) {
    const Design d = glowing();
    const auto large = d.glowRect(GlowSize::large);
    ASSERT_TRUE(large);
    EXPECT_DOUBLE_EQ(large->centre.x, 10);
    EXPECT_DOUBLE_EQ(large->centre.y, 20);
    EXPECT_DOUBLE_EQ(large->radii.width, 10);
    EXPECT_DOUBLE_EQ(large->radii.height, 7.5);
    const auto small = d.glowRect(GlowSize::small);
    EXPECT_NEAR(small->radii.width, (10 + 30 * 0.33) * 0.25, 1e-12);
    EXPECT_NEAR(small->radii.height, (6 + 24 * 0.33) * 0.25, 1e-12);
    const auto medium = d.glowRect(GlowSize::medium);
    EXPECT_NEAR(medium->radii.width, (10 + 30 * 0.66) * 0.25, 1e-12);
    EXPECT_FALSE(Design{}.glowRect(GlowSize::large));
}

TEST_F(DesignGeometry, GlowMargin) {
    Design d = glowing();
    // The large glow reaches 10 either side of x = 10: as far as the art; so the margin is the least, 2.
    EXPECT_DOUBLE_EQ(d.glowMarginAt(GlowSize::large), 2);
    d.glowShape->rx = 80;  // 20 points: 10 beyond the art on both sides
    EXPECT_DOUBLE_EQ(d.glowMarginAt(GlowSize::large), 10);
    d.cordAnchor.x = 5;  // the glow reaches 25 to the right of the cord, the art 15
    EXPECT_DOUBLE_EQ(d.glowMarginAt(GlowSize::large), 10);
    d.cordAnchor.x = std::nan("");
    EXPECT_DOUBLE_EQ(d.glowMarginAt(GlowSize::large), 2);
    Design plain;
    plain.glowMargin = 1.98;
    EXPECT_DOUBLE_EQ(plain.glowMarginAt(GlowSize::small), 1.98);
}

TEST_F(DesignGeometry, GlowBelowArt) {
    Design d = glowing();
    // The large glow's vertical radius 7.5 from a centre 20 above the bottom: nothing below.
    EXPECT_DOUBLE_EQ(d.glowBelowArt(), 0);
    d.glowShape->centre.y = 100;  // 25 points down: the centre 5 above the bottom edge
    EXPECT_DOUBLE_EQ(d.glowBelowArt(), 2.5);
    d.glowShape->bottom = 100;
    d.glowShape->fade = 1;
    // limit = (100 + max(1, 0.6 x (100 + 30 - 100))) x 0.25 - 30 = 118 x 0.25 - 30 = -0.5.
    EXPECT_DOUBLE_EQ(d.glowBelowArt(), 0);
    d.glowShape->fade = 30;
    // limit = 130 x 0.25 - 30 = 2.5.
    EXPECT_DOUBLE_EQ(d.glowBelowArt(), 2.5);
    d.glowShape->fade = 26;  // limit = 126 x 0.25 - 30 = 1.5
    EXPECT_DOUBLE_EQ(d.glowBelowArt(), 1.5);
    d.glowSize = GlowSize::small;
    d.glowShape->bottom.reset();
    EXPECT_NEAR(d.glowBelowArt(), std::max(0.0, (6 + 24 * 0.33) * 0.25 - 5), 1e-12);
    EXPECT_DOUBLE_EQ(Design{}.glowBelowArt(), 0);
}

TEST_F(DesignGeometry, IsSolidReachesThreeCellsBeyondTheArt) {
    const Design d = masked();
    EXPECT_TRUE(d.isSolid({4.5, 3.5}));
    EXPECT_TRUE(d.isSolid({0, 0}));       // cell (0, 0): three cells from (3, 2)
    EXPECT_TRUE(d.isSolid({9.9, 8.9}));   // cell (9, 8)
    EXPECT_FALSE(d.isSolid({9.9, 9.9}));  // cell (9, 9): four rows above row 5
    EXPECT_FALSE(d.isSolid({10.5, 3}));   // cell (10, 3): outside the mask, four columns away
    EXPECT_TRUE(d.isSolid({-0.5, 3}));    // truncates towards zero: cell 0
    EXPECT_FALSE(d.isSolid({-1.5, 3}));   // cell -1: four columns from 3
    EXPECT_FALSE(d.isSolid({1000, 1000}));
    EXPECT_FALSE(d.isSolid({std::nan(""), 3}));
    EXPECT_FALSE(d.isSolid({1e300, -1e300}));
    Design scaled = masked();
    scaled.fitScale = 0.5;
    EXPECT_TRUE(scaled.isSolid({2.25, 1.75}));
    EXPECT_FALSE(scaled.isSolid({6, 1}));  // cell 12
}

// The grown mask that the light's hit shape asks answers as isSolid does, at every point near the art and
// far from it.
TEST_F(DesignGeometry, TheSolidReachAnswersAsIsSolid) {
    for (const double fit : {1.0, 0.5}) {
        Design d = masked();
        d.fitScale = fit;
        d.solid[0] = true;  // a corner cell too, whose reach leaves the mask
        const Design::SolidReach reach = d.solidReach();
        int solid = 0;
        for (double y = -6; y < 16; y += 0.25) {
            for (double x = -6; x < 16; x += 0.25) {
                solid += d.isSolid({x, y});
                EXPECT_EQ(reach.contains({x, y}), d.isSolid({x, y})) << fit << ": " << x << " " << y;
            }
        }
        EXPECT_GT(solid, 100);
        EXPECT_FALSE(reach.contains({std::nan(""), 3}));
        EXPECT_FALSE(reach.contains({1e300, -1e300}));
    }
    EXPECT_FALSE(Design{}.solidReach().contains({0, 0}));
}

TEST_F(DesignGeometry, SideClearance) {
    Design d = masked();
    // From (5, 10) on the cord's side the rightmost solid cell is 6: the string moves to x = 7.
    EXPECT_DOUBLE_EQ(*d.sideClearance(5, 10, 0), 7);
    EXPECT_DOUBLE_EQ(*d.sideClearance(5, 10, 1.5), 8.5);
    // Left of the cord the leftmost cell 3 counts: h = 4 - 3 + 0 = 1, so x = 3.
    EXPECT_DOUBLE_EQ(*d.sideClearance(4, 10, 0), 3);
    // Already clear of the art: nothing.
    EXPECT_FALSE(d.sideClearance(8, 10, 0));
    EXPECT_FALSE(d.sideClearance(2, 10, 0));
    // Only rows whose top edge lies at or below the point count: row 2's top is at 3.
    EXPECT_FALSE(d.sideClearance(5, 2.9, 0));
    EXPECT_TRUE(d.sideClearance(5, 3, 0));
    d.clearBelowY = 2.5;
    EXPECT_FALSE(d.sideClearance(5, 10, 0));
}

TEST_F(DesignGeometry, HandleSize) {
    Design d;
    d.artScale = 0.5;
    EXPECT_EQ(d.handleSize(), (Size{4, 6.5}));
    d.handleBox = Rect::of(0, 0, 20, 10);
    d.handleTop = Point{10, 10};
    d.handleScale = 0.25;
    d.handleStringHeight = 4;
    EXPECT_EQ(d.handleSize(), (Size{5, 6 * 0.25 + 4 * 0.5}));
    d.handleStringHeight = 12;  // cut to the drop of 10
    EXPECT_EQ(d.handleSize(), (Size{5, 10 * 0.5}));
    d.handleTop = Point{10, 0.5};  // a drop below 1 counts as 1, the string at most 1
    EXPECT_EQ(d.handleSize(), (Size{5, 0.5}));
}

TEST_F(DesignGeometry, ColoursAreSixHexDigits) {
    const QColor orange(255, 128, 0);
    for (const QString text : {"ff8000", "FF8000", "#ff8000", "  #Ff8000\t", "\tff8000 "}) {
        const auto colour = Design::colour(text);
        ASSERT_TRUE(colour) << text.toStdString();
        EXPECT_EQ(colour->rgb(), orange.rgb());
        EXPECT_EQ(colour->alphaF(), 1);
    }
    for (const QString text : {"f80", "ff8000ff", "##ff8000", "orange", "", "ff 800", "+f8000", "-f8000",
                               "ff800g", "\nff8000", "ff8000#", "ｆｆ８０００"}) {
        EXPECT_FALSE(Design::colour(text)) << text.toStdString();
    }
    EXPECT_FALSE(Design::colour(std::nullopt));
    EXPECT_NEAR(Design::colour("336699")->greenF(), 0x66 / 255.0, 1e-4);
}

TEST_F(DesignGeometry, QueriesOnALoadedKnob) {
    fixture::knobPictures(designs, "k");
    const Design d = fixture::mustLoad(designs.add("k", fixture::knobJSON));
    // The body covers cell columns 5..14 and rows 10..24.
    EXPECT_TRUE(d.isSolid({10, 20}));
    EXPECT_TRUE(d.isSolid({2, 7}));
    EXPECT_FALSE(d.isSolid({1, 20}));
    EXPECT_FALSE(d.sideClearance(d.pullAnchor.x, d.pullAnchor.y, 0));
    EXPECT_NEAR(d.handleSize().height, 5.98, 1e-12);
    EXPECT_DOUBLE_EQ(d.handleSize().width, 5);
}
