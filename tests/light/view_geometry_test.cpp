// Where the cord, the string and the handle go in a pose, and how they are kept inside the view.

#include "light/view_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "light_fixture.h"

using namespace pelm;
using lightfixture::LightTest;

namespace {

constexpr double naturalLean = 0.11344640137963143;

// The pull-string fixture in its preferred 136 x 137 view: the cord hangs from (68, 137), 13.2 long;
// the string hangs 35 below the cord end; the handle is 4 x 6.5 (no handle picture: 8 x 13 at 0.5).
class ViewGeometryTest : public LightTest {
  protected:
    Design design = lightfixture::pullString();
    BulbGeometry geometry = BulbGeometry::of(design, ClickMode::off);
    ViewGeometry view{design, geometry, 1, {136, 137}};
};

}  // namespace

TEST_F(ViewGeometryTest, TheCordAndStringAtRest) {
    const CordPoints cord = view.cordPoints({});
    EXPECT_EQ(cord.top, (Point{68, 137}));
    EXPECT_EQ(cord.end, (Point{68, 137 - 13.2}));
    EXPECT_EQ(view.swingLength().drop, 35);  // (80 - 10) x 0.5
    EXPECT_DOUBLE_EQ(view.swingLength().length, 48.2);

    const StringPoints string = view.stringGeometry({});
    EXPECT_DOUBLE_EQ(string.top.x, 68);
    EXPECT_DOUBLE_EQ(string.top.y, 137 - 13.2 - 35);
    // Below it by the 10-point string and the 6.5-point handle; the string ends at the handle's top.
    EXPECT_DOUBLE_EQ(string.handle.y, string.top.y - 16.5);
    EXPECT_DOUBLE_EQ(string.end.y, string.top.y - 10);
    EXPECT_EQ(string.direction, (Point{0, -1}));
    EXPECT_EQ(view.handleBottom({}), string.handle);
}

TEST_F(ViewGeometryTest, TheLeanIsHeldWithinTheLimitAndTurnsTheString) {
    LightPose pose;
    pose.stretch = 5;
    pose.angle = 0.05;
    CordPoints cord = view.cordPoints(pose);
    EXPECT_DOUBLE_EQ(cord.angle, 0.05);
    EXPECT_DOUBLE_EQ(cord.end.x, 68 + std::sin(0.05) * 18.2);
    EXPECT_DOUBLE_EQ(cord.end.y, 137 - std::cos(0.05) * 18.2);
    // The string's hanging point turns with the art about the cord end.
    const Point anchor = view.rotatedPullAnchor(cord.end, 0.05);
    EXPECT_NEAR(anchor.x, cord.end.x + 35 * std::sin(0.05), 1e-12);
    EXPECT_NEAR(anchor.y, cord.end.y - 35 * std::cos(0.05), 1e-12);

    pose.angle = -1;
    EXPECT_DOUBLE_EQ(view.cordPoints(pose).angle, -naturalLean);
}

TEST_F(ViewGeometryTest, WithoutAStringTheHoverDriftLeansTheCord) {
    const Design object = lightfixture::object();
    const BulbGeometry g = BulbGeometry::of(object, ClickMode::off);
    const ViewGeometry objectView(object, g, 1, {136, 200});
    LightPose pose;
    pose.hoverDrift = 3;
    // atan(3 / (30 + 29.5)).
    EXPECT_DOUBLE_EQ(objectView.cordPoints(pose).angle, std::atan(3 / 59.5));
    EXPECT_DOUBLE_EQ(objectView.swingLength().drop, 15);  // half the object hang
    const CordPoints cord = objectView.cordPoints(pose);
    EXPECT_EQ(objectView.handleBottom(pose), (cord.end - Point{0, 22.5}));
    // With a string the drift moves the handle instead.
    EXPECT_DOUBLE_EQ(view.cordPoints(pose).angle, 0);
    EXPECT_DOUBLE_EQ(view.stringGeometry(pose).handle.x, 71);
}

TEST_F(ViewGeometryTest, TheHandleOffsetIsKeptInsideTheView) {
    // The handle at rest: x 68, bottom at 137 - 13.2 - 35 - 16.5 = 72.3.
    const Point far = view.clampHandleOffset({}, {1000, -1000}, 4);
    EXPECT_DOUBLE_EQ(far.x, 136 - 4 - 2 - 68);
    EXPECT_DOUBLE_EQ(far.y, 4 - 72.3);
    EXPECT_DOUBLE_EQ(view.clampHandleOffset({}, {-1000, 1000}, 4).x, 4 + 2 - 68);
    EXPECT_DOUBLE_EQ(view.clampHandleOffset({}, {-1000, 1000}, 4).y, 1000);  // no limit upward
    EXPECT_EQ(view.clampHandleOffset({}, {5, -5}, 4), (Point{5, -5}));
    // A view too narrow for the handle: as stated, the right edge wins.
    const ViewGeometry narrow(design, geometry, 1, {6, 137});
    EXPECT_DOUBLE_EQ(narrow.clampHandleOffset({}, {0, 0}, 4).x, 6 - 4 - 2 - 3);
}

TEST_F(ViewGeometryTest, AHandleExactlyAtTheMarginFits) {
    LightPose pose;
    pose.handleOffset = {0, 4 - 72.3};
    EXPECT_TRUE(view.handleFits(pose, 0, 4));
    pose.handleOffset.y = 4 - 72.3 - 0.009;
    EXPECT_TRUE(view.handleFits(pose, 0, 4));
    pose.handleOffset.y = 4 - 72.3 - 0.02;
    EXPECT_FALSE(view.handleFits(pose, 0, 4));
    // At a scale of 2 the margin of 4 screen points is 2 content points.
    EXPECT_TRUE(ViewGeometry(design, geometry, 2, {272, 274}).handleFits(pose, 0, 4));
}

TEST_F(ViewGeometryTest, TheSwingIsCutToTheShareAtWhichTheHandleFits) {
    LightPose pose;
    // In a view 40 wide the handle hangs 16.5 below the string's top, 20 from either edge: a swing of
    // 1.4 rad would take it out on the left; the share kept brings its edge within the margin.
    const ViewGeometry narrow(design, geometry, 1, {40, 137});
    const double kept = narrow.clampSwingAngle(pose, -1.4, 4);
    EXPECT_LT(kept, 0);
    EXPECT_GT(kept, -1.4);
    EXPECT_TRUE(narrow.handleFits(pose, kept, 4));
    EXPECT_FALSE(narrow.handleFits(pose, kept * 1.01, 4));
    EXPECT_DOUBLE_EQ(view.clampSwingAngle(pose, -1.4, 4), -1.4);

    // A handle that fits at no share gives 0.
    pose.handleOffset = {0, -100};
    EXPECT_DOUBLE_EQ(view.clampSwingAngle(pose, 0.5, 4), 0);
}

TEST_F(ViewGeometryTest, TheHandleAndStringCatchThePointer) {
    const StringPoints string = view.stringGeometry({});
    // The handle's middle is half its width above its bottom.
    EXPECT_TRUE(view.touchesPullString({}, string.handle + Point{0, 2}, 0));
    EXPECT_TRUE(view.touchesPullString({}, string.handle + Point{11.9, 2}, 0));
    EXPECT_FALSE(view.touchesPullString({}, string.handle + Point{12.1, 2}, 0));
    EXPECT_TRUE(view.touchesPullString({}, string.handle + Point{12.1, 2}, 1));
    // Along the string: within max(6, 2 + 2) of it.
    EXPECT_TRUE(view.touchesPullString({}, string.top + Point{5.9, -2}, 0));
    EXPECT_FALSE(view.touchesPullString({}, string.top + Point{6.1, -2}, 0));

    const Design object = lightfixture::object();
    const BulbGeometry g = BulbGeometry::of(object, ClickMode::off);
    EXPECT_FALSE(ViewGeometry(object, g, 1, {136, 200}).touchesPullString({}, string.handle, 100));
}

TEST_F(ViewGeometryTest, SmallArtIsCaughtNearItsMiddle) {
    // The middle of the 40 x 80 art, 40 below the cord anchor at half scale.
    const Point middle = view.contentPoint({}, {20, 40});
    EXPECT_EQ(middle, (Point{68, 137 - 13.2 - 20}));
    EXPECT_TRUE(view.touchesSmallArt({}, middle + Point{11.9, 0}, 0));
    EXPECT_FALSE(view.touchesSmallArt({}, middle + Point{12.1, 0}, 0));
    Design large = design;
    large.artScale = 1;
    EXPECT_FALSE(ViewGeometry(large, geometry, 1, {136, 137}).touchesSmallArt({}, middle, 0));
}

TEST_F(ViewGeometryTest, ClickModeLeansOnlyAsFarAsTheViewHasRoom) {
    const BulbGeometry click = BulbGeometry::of(design, ClickMode::on);
    design.glowMargin = 3;
    const ViewGeometry clickView(design, click, 1, {136, 100});
    // Room 68 - 3 - 10 = 55 over a depth of 13.2 + 30 + 10.
    EXPECT_DOUBLE_EQ(clickView.maxSwingAngle(13.2), std::asin(55 / 53.2 > 1 ? 1 : 55 / 53.2));
    EXPECT_DOUBLE_EQ(clickView.maxSwingAngle(100), std::asin(55 / 140.0));
    EXPECT_DOUBLE_EQ(ViewGeometry(design, click, 1, {20, 100}).maxSwingAngle(100), 0);
}

TEST(DistanceToSegment, MeasuresToTheNearestPointOfTheSegment) {
    EXPECT_DOUBLE_EQ(distanceToSegment({3, 4}, {0, 0}, {0, 0}), 5);
    EXPECT_DOUBLE_EQ(distanceToSegment({5, 3}, {0, 0}, {10, 0}), 3);
    EXPECT_DOUBLE_EQ(distanceToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
    EXPECT_DOUBLE_EQ(distanceToSegment({13, 4}, {0, 0}, {10, 0}), 5);
}
