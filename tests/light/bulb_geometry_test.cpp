// The light's layout numbers, worked out by hand for a design of each kind.

#include "light/bulb_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "light/view_geometry.h"
#include "light_fixture.h"

using namespace pelm;
using lightfixture::LightTest;

namespace {

class BulbGeometryTest : public LightTest {};

// A wide glow, in pixels: centre (60, 140), radii 120 x 40, so (30, 10) and 60 x 20 in design points,
// reaching 10 design points below the art.
Design withGlow(Design d) {
    Design::GlowShape glow;
    glow.centre = {60, 140};
    glow.rx = 120;
    glow.ry = 40;
    d.glowShape = glow;
    return d;
}

constexpr double naturalLean = 0.11344640137963143;

}  // namespace

TEST_F(BulbGeometryTest, APullStringDesign) {
    const Design d = lightfixture::pullString();
    const BulbGeometry g = BulbGeometry::of(d, ClickMode::off);
    // Top cord: max(190 - 180, 20) = 20, times the cord scale 0.66.
    EXPECT_DOUBLE_EQ(g.restCordLength, 13.2);
    EXPECT_DOUBLE_EQ(g.ownCordLength, 13.2);
    EXPECT_DOUBLE_EQ(g.shortestCordLength, 13.2);
    EXPECT_DOUBLE_EQ(g.maxStringStretch, 48);
    EXPECT_DOUBLE_EQ(*g.cordPullTravel, 0.7 * 48);
    // max(10, ceil(33.6 x 0.28 = 9.408)) = 10.
    EXPECT_DOUBLE_EQ(g.maxDip, 10);
    EXPECT_DOUBLE_EQ(g.hangHeight, 60);
    EXPECT_FALSE(g.isClickMode);
    // Tilted by 6.5 degrees the art's top corners drop by cos x 23.2 + sin x 10 - 23.2 = 0.98.
    EXPECT_DOUBLE_EQ(g.bottomPad, 3);
    // The art's own half width, 20 x 0.5, and 10 more: the tilted corners reach only 17.1.
    EXPECT_DOUBLE_EQ(g.sideNeed, 20);

    const ViewGeometry view(d, g, 1, {});
    EXPECT_TRUE(view.showsPullString());
    // 13.2 + 10 + 60 + 48 + 2 + 3 = 136.2; the width is never under 136.
    EXPECT_EQ(view.preferredSize(), (Size{136, 137}));
    EXPECT_EQ(ViewGeometry(d, g, 1.5, {}).preferredSize(), (Size{204, 206}));  // ceil(137 x 1.5)

    // A looser swing dips further: ceil(33.6 x 0.4) = 14.
    setCurrentSwingPreset(SwingPreset::loose);
    EXPECT_DOUBLE_EQ(BulbGeometry::of(d, ClickMode::off).maxDip, 14);
}

TEST_F(BulbGeometryTest, AGlowWidensTheRoomBesideTheLight) {
    const BulbGeometry g = BulbGeometry::of(withGlow(lightfixture::pullString()), ClickMode::off);
    // The ellipse's reach at 6.5 degrees: sqrt((s 0.5 x 20)² + (c 0.5 x 60)²) + s x 58.2 + c x 5 + 2.
    const double s = std::sin(naturalLean), c = std::cos(naturalLean);
    EXPECT_NEAR(g.sideNeed, std::hypot(s * 10, c * 30) + s * (35 + 23.2) + c * 5 + 2, 1e-12);
    EXPECT_NEAR(g.sideNeed, 43.385, 0.001);
    EXPECT_DOUBLE_EQ(g.bottomPad, 3);  // the string's room already holds the glow below
}

TEST_F(BulbGeometryTest, ClickModeHangsATallStringDesignAsAnObject) {
    const Design d = lightfixture::pullString();
    const BulbGeometry g = BulbGeometry::of(d, ClickMode::on);
    EXPECT_TRUE(g.isClickMode);
    EXPECT_DOUBLE_EQ(g.maxDip, 12);
    EXPECT_DOUBLE_EQ(g.maxStringStretch, 0);
    EXPECT_FALSE(g.cordPullTravel);
    EXPECT_DOUBLE_EQ(g.hangHeight, 30);  // the object hang: the unscaled hang 180 is over 149
    EXPECT_DOUBLE_EQ(g.sideNeed, 20);    // no tilt
    // Nothing hangs below the art: 2, and max(0, 0 - (30 - 40 + 2)) = 8.
    EXPECT_DOUBLE_EQ(g.bottomPad, 10);
    EXPECT_FALSE(ViewGeometry(d, g, 1, {}).showsPullString());

    // With the glow: 60 x 0.5 + 10 x 0.5 + 2 beside, and 10 x 0.5 + 8 below.
    const BulbGeometry glowing = BulbGeometry::of(withGlow(d), ClickMode::on);
    EXPECT_DOUBLE_EQ(glowing.sideNeed, 37);
    EXPECT_DOUBLE_EQ(glowing.bottomPad, 15);

    Design shorter = d;
    shorter.unscaledHang = 149;
    const BulbGeometry shown = BulbGeometry::of(shorter, ClickMode::on);
    EXPECT_DOUBLE_EQ(shown.hangHeight, 60);
    EXPECT_TRUE(ViewGeometry(shorter, shown, 1, {}).showsPullString());
    // A string that is not shown leaves no room either way.
    shorter.pullCordHidden = true;
    EXPECT_FALSE(ViewGeometry(shorter, shown, 1, {}).showsPullString());
}

TEST_F(BulbGeometryTest, AHiddenPullCordStillDipsByItsTravel) {
    Design d = lightfixture::pullString();
    d.pullCordHidden = true;
    const BulbGeometry g = BulbGeometry::of(d, ClickMode::off);
    EXPECT_DOUBLE_EQ(g.maxStringStretch, 0);
    EXPECT_DOUBLE_EQ(*g.cordPullTravel, 33.6);
    EXPECT_DOUBLE_EQ(g.maxDip, 12);  // ceil(33.6 x 0.28 + 2)
}

TEST_F(BulbGeometryTest, AnObjectDesign) {
    const Design d = lightfixture::object();
    const BulbGeometry g = BulbGeometry::of(d, ClickMode::off);
    // max(159 - 100, 20) = 59, with the cord following the size: 59 x 0.5.
    EXPECT_DOUBLE_EQ(g.restCordLength, 29.5);
    EXPECT_DOUBLE_EQ(g.shortestCordLength, 10);
    EXPECT_DOUBLE_EQ(g.maxDip, 20);
    EXPECT_DOUBLE_EQ(g.maxStringStretch, 0);
    EXPECT_FALSE(g.cordPullTravel);
    EXPECT_DOUBLE_EQ(g.hangHeight, 30);

    // The top cord's length has no limit of its own; only the sum is kept at 20 before scaling.
    Design shortCord = d;
    shortCord.topCord = 0;
    shortCord.defaultTopCord = 50;  // -60 of the 59
    EXPECT_DOUBLE_EQ(BulbGeometry::of(shortCord, ClickMode::off).restCordLength, 10);
    shortCord.topCord = 60;  // +12
    EXPECT_DOUBLE_EQ(BulbGeometry::of(shortCord, ClickMode::off).restCordLength, 35.5);
}

TEST_F(BulbGeometryTest, AChainDesign) {
    Design d = lightfixture::chain();
    const BulbGeometry g = BulbGeometry::of(d, ClickMode::off);
    // The knot's extra top cord: 30 % of 240 x 0.5 = 36, times 0.66.
    EXPECT_DOUBLE_EQ(g.restCordLength, 0);
    EXPECT_NEAR(g.hangHeight, 50 + 23.76, 1e-12);
    // The chain's top offset: ((100 - 20) x 0.5 + 23.76) x 0.12 = 7.65, so ceil(9.65) = 10.
    EXPECT_DOUBLE_EQ(g.maxDip, 10);

    // Below its default the knot's extra is 0, never negative; far above it is at most 120 x 0.66.
    d.topCord = 20;
    EXPECT_DOUBLE_EQ(BulbGeometry::of(d, ClickMode::off).hangHeight, 50);
    d.topCord = 1000;
    EXPECT_NEAR(BulbGeometry::of(d, ClickMode::off).hangHeight, 50 + 120 * 0.66, 1e-12);
}

TEST_F(BulbGeometryTest, AChainOrSlotWindowIsEvenlyWide) {
    // Click mode tilts nothing: the side room is 117 x 0.5 + 10 = 68.5, a width of 137.
    Design d = lightfixture::chain();
    d.size = d.artSize = Size{234, 80};
    d.cordAnchor = {117, 80};
    const BulbGeometry g = BulbGeometry::of(d, ClickMode::on);
    EXPECT_DOUBLE_EQ(g.sideNeed, 68.5);
    EXPECT_DOUBLE_EQ(ViewGeometry(d, g, 1, {}).preferredSize().width, 138);
    d.knot.reset();
    EXPECT_DOUBLE_EQ(ViewGeometry(d, g, 1, {}).preferredSize().width, 137);
}

TEST_F(BulbGeometryTest, ASlotMachineHangingOrDocked) {
    Design d = lightfixture::slot();
    const BulbGeometry hanging = BulbGeometry::of(d, ClickMode::off);
    // 0.66 x 1 x 0.5 x (20 + 10 + 0).
    EXPECT_NEAR(hanging.restCordLength, 9.9, 1e-12);
    // Its pull dips 20 x 0.5 x 0.5 = 5 points: ceil(5 + 2) = 7, in Click mode too.
    EXPECT_DOUBLE_EQ(hanging.maxDip, 7);
    EXPECT_DOUBLE_EQ(BulbGeometry::of(d, ClickMode::on).maxDip, 7);

    d.slotInDock = true;
    const BulbGeometry docked = BulbGeometry::of(d, ClickMode::off);
    EXPECT_DOUBLE_EQ(docked.restCordLength, 0.5);  // (80 - 80 + 1) x 0.5
    EXPECT_DOUBLE_EQ(docked.maxDip, 2);            // no dip in the Dock: max(2, ceil(0 + 2))
    EXPECT_DOUBLE_EQ(docked.sideNeed, 20);         // and no tilt
    EXPECT_DOUBLE_EQ(ViewGeometry(d, docked, 1, {}).maxSwingAngle(10), 0);

    d.slotInDock = false;
    d.pullAll.reset();
    EXPECT_DOUBLE_EQ(BulbGeometry::of(d, ClickMode::off).maxDip, 2);
}

TEST_F(BulbGeometryTest, TheSwingFactorsInForceSetTheTilt) {
    Design d = lightfixture::pullString();
    designfile::SwingScale wide;
    wide.maxLean = 4;
    wide.maxLeanDegrees = 20;
    d.swingAll = wide;
    // Under loose 12 degrees x 4 is capped at 20; natural takes its own factors where it has them.
    setCurrentSwingPreset(SwingPreset::loose);
    EXPECT_DOUBLE_EQ(geometrySwing(d).maxLean, 20 * std::numbers::pi / 180);
    setCurrentSwingPreset(SwingPreset::natural);
    EXPECT_DOUBLE_EQ(geometrySwing(d).maxLean, 20 * std::numbers::pi / 180);
    d.swingNatural = designfile::SwingScale{};
    EXPECT_DOUBLE_EQ(geometrySwing(d).maxLean, naturalLean);

    // Factors from a design file can be anything; the record that moves the light stays sane.
    designfile::SwingScale wild;
    wild.maxLean = -3;
    wild.leanSpeed = -1;
    wild.dipSpring = std::nan("");
    d.swingNatural = wild;
    const SwingPhysics sane = geometrySwing(d);
    EXPECT_DOUBLE_EQ(sane.maxLean, 0);
    EXPECT_DOUBLE_EQ(sane.leanSpeed, 0);
    EXPECT_DOUBLE_EQ(sane.dipSpring, 0);
    const BulbGeometry g = BulbGeometry::of(d, ClickMode::off);
    EXPECT_DOUBLE_EQ(g.sideNeed, 20);
    EXPECT_DOUBLE_EQ(ViewGeometry(d, g, 1, {}).maxSwingAngle(10), 0);
}
