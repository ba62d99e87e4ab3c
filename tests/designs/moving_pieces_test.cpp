// The moving pieces' swing after a pull, with angles worked out by hand, and the charm chain's links.

#include <gtest/gtest.h>

#include <numbers>

#include "art_fixture.h"
#include "designs/image_art.h"

using namespace pelm;
using namespace artfixture;

namespace {

// The swing tests hand-check angles in radians, so limits given in degrees are multiplied by this:
// 12 degrees is about 0.2094.
constexpr double degree = std::numbers::pi / 180;

// Swings depend on time, so the fixture owns a clock that moves when a test advances it. The
// member order matters: scoped refers to clock, and C++ destroys members in reverse, so the
// reference never outlives the clock. An art made inside a test body is gone before either of
// them.
class MovingPieces : public fixture::DesignTest {
  protected:
    ManualClock clock;
    ScopedClock scoped{clock};

    // The lantern: tilt 0 swings up to (12, 8, 6) degrees; tilt 1 up to 10 degrees about x, at half
    // strength, 0.3 s late, 1.5 times as fast.
    ImageArt lanternArt(const QByteArray& json = lanternJSON) {
        // The JSON passed in is added after the stock lantern and under the same name. Tests that
        // edit the JSON rely on this order, because the later text has to be the one that is
        // loaded.
        lantern(designs, "swing-lantern");
        designs.add("swing-lantern", json);
        return ImageArt(configured(designs.folder("swing-lantern")));
    }
};

// Axes run x, y, z in radians. The axis number is in the message because the three comparisons
// share one source line.
void expectAngles(const std::array<double, 3>& angles, const std::array<double, 3>& wanted) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(angles[k], wanted[k], 1e-9) << "axis " << k;
}

// Checks one full-strength release at chosen moments, first through the calculated angles and then
// through the animation built from them, so that the two cannot drift apart unnoticed.
TEST_F(MovingPieces, SwingAnglesAsWorkedOutByHand) {
    ImageArt art = lanternArt();
    // The references below index into this list, so a wrong count must end the test here.
    ASSERT_EQ(art.tilts().size(), 2u);
    const Seconds start = clock.uptime();
    art.swing(1);
    const auto& tilt0 = art.tilts()[0];
    const auto& tilt1 = art.tilts()[1];
    // Neighbours swing opposite ways; on one piece y has the opposite sign of x and z.
    EXPECT_NEAR(art.swings()[0][0].amplitude[0], 12 * degree, 1e-12);
    EXPECT_NEAR(art.swings()[0][0].amplitude[1], -8 * degree, 1e-12);
    // Indices are piece, then release, then axis. Piece 1 has a 10 degree limit at half strength,
    // so 5, and it is negative because its neighbour starts positive.
    EXPECT_NEAR(art.swings()[1][0].amplitude[0], -5 * degree, 1e-12);

    expectAngles(art.swingAngles(0, tilt0.motion, start + 0.05),
                 {0.1223580814701953, -0.09565422916198438, 0.07919028775478194});
    // At its first peak the x angle reaches its limit and is bent down by the tanh curve.
    EXPECT_NEAR(art.swingAngles(0, tilt0.motion, start + 0.1367157539497453)[0], 0.19945318959635633, 1e-9);
    // The same moment written as a formula: a raw swing equal to the limit comes out at 0.8 + 0.2
    // x 0.7616 = 0.952 of it, so 11.43 degrees instead of 12, which is 0.19945 radians.
    EXPECT_NEAR(art.swingAngles(0, tilt0.motion, start + 0.1367157539497453)[0],
                (0.8 + 0.2 * std::tanh(1)) * 12 * degree, 1e-9);
    expectAngles(art.swingAngles(0, tilt0.motion, start + 1.7),
                 {-0.0059627876897341515, -0.0003583274413035092, 0.0013319773304330679});
    // A swing is over two seconds after its release. At 1.7 s the x angle is still about a third
    // of a degree, so the rest at 2 s is an end and not just slow fading.
    expectAngles(art.swingAngles(0, tilt0.motion, start + 2), {0, 0, 0});
    // The late piece stays still for 0.3 s.
    expectAngles(art.swingAngles(1, tilt1.motion, start + 0.29), {0, 0, 0});
    expectAngles(art.swingAngles(1, tilt1.motion, start + 0.35), {-0.06599190646231828, 0, 0});

    // The keyframes: 60 a second over 2 s, and 2.3 s for the late piece.
    const auto* animation = dynamic_cast<const KeyframeAnimation*>(tilt0.layer->animation("pull"));
    // The cast gives null for a missing animation as well as for one of another type, so this
    // check must come before the pointer is used.
    ASSERT_TRUE(animation);
    // Both ends have a keyframe: 2 x 60 + 1 = 121.
    EXPECT_EQ(animation->values.size(), 121u);
    EXPECT_DOUBLE_EQ(animation->duration, 2);
    EXPECT_DOUBLE_EQ(dynamic_cast<const KeyframeAnimation*>(tilt1.layer->animation("pull"))->duration, 2.3);
    // What shows at 0.05 s is the turn about x then y then z (keyframe 3 of 60 a second).
    const auto [a, b, c] = art.swingAngles(0, tilt0.motion, start + 0.05);
    // Turns in space do not commute, so swapping two of these factors would give another matrix.
    // At 0.05 s the time falls on keyframe 3 exactly, so no blending between keyframes blurs the
    // comparison.
    const Transform3D wanted = Transform3D::rotation(a, 1, 0, 0).rotated(b, 0, 1, 0).rotated(c, 0, 0, 1);
    const Transform3D shown = tilt0.layer->presented(start + 0.05).transform;
    EXPECT_NEAR(shown.m22, wanted.m22, 1e-9);
    EXPECT_NEAR(shown.m23, wanted.m23, 1e-9);
    EXPECT_NEAR(shown.m12, wanted.m12, 1e-9);
}

TEST_F(MovingPieces, StrengthIsKeptWithin15PercentAndFull) {
    ImageArt weak = lanternArt();
    const Seconds start = clock.uptime();
    weak.swing(0.05);
    // A strength of 0.05 is raised to 0.15, and these are the full-strength angles at 0.05 s times
    // 0.15: 0.12236 x 0.15 = 0.01835. The scaling is exact because at that moment no axis has
    // passed 0.8 of its limit, where the bending would show.
    expectAngles(weak.swingAngles(0, weak.tilts()[0].motion, start + 0.05),
                 {0.018353712220529297, -0.014348134374297656, 0.011878543163217292});
    ImageArt strong = lanternArt();
    strong.swing(3);
    EXPECT_NEAR(strong.swings()[0][0].amplitude[0], 12 * degree, 1e-12);
}

// A new release replaces the running animation but not the earlier motion: both swings stay in the
// list and their angles are summed, so the piece goes on from where it is.
TEST_F(MovingPieces, ASecondReleaseAddsToTheFirst) {
    ImageArt art = lanternArt();
    const auto& tilt = art.tilts()[0];
    art.swing(1);
    const Seconds first = clock.uptime();
    clock.advance(0.5);
    const Seconds second = clock.uptime();
    art.swing(1);
    EXPECT_EQ(art.pullCount(), 2);
    ASSERT_EQ(art.swings()[0].size(), 2u);
    const auto* animation = dynamic_cast<const KeyframeAnimation*>(tilt.layer->animation("pull"));
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration, 2) << "until two seconds after the second swing";
    EXPECT_DOUBLE_EQ(*animation->beginTime, second);
    const auto now = art.swingAngles(0, tilt.motion, second);
    const auto [a, b, c] = now;
    // The new animation has to open at the angles the piece has at that moment, or it would
    // visibly jump when pulled twice.
    EXPECT_EQ(std::get<Transform3D>(animation->values.front()),
              Transform3D::rotation(a, 1, 0, 0).rotated(b, 0, 1, 0).rotated(c, 0, 0, 1));
    EXPECT_NE(now[0], 0) << "the first swing still moves at 0.5 s";
    (void)first;
    clock.advance(0.1);
    EXPECT_TRUE(tilt.layer->animation("pull")) << "the replaced swing's end leaves the new one";
    // Now 2.1 s after the second release, past the 2 s its animation lasts, so the layer must have
    // dropped it.
    clock.advance(2);
    EXPECT_FALSE(tilt.layer->hasAnimations());
}

TEST_F(MovingPieces, MotionOffSnapsBackAndStopsSwings) {
    ImageArt art = lanternArt();
    art.swing(1);
    clock.advance(0.2);
    art.setMotionAllowed(false);
    // Turning motion off forgets the releases as well as the animations. Otherwise the next swing
    // would add old motion to the new.
    EXPECT_TRUE(art.swings().empty());
    for (const auto& tilt : art.tilts()) EXPECT_FALSE(tilt.layer->hasAnimations());
    art.swing(1);
    EXPECT_FALSE(art.tilts()[0].layer->hasAnimations()) << "no swing while motion is off";
    art.setMotionAllowed(true);
    art.swing(1);
    EXPECT_TRUE(art.tilts()[0].layer->hasAnimations());

    // A design without swinging pieces: nothing happens, nothing is counted.
    bulb(designs, "still-bulb");
    ImageArt still(configured(designs.folder("still-bulb")));
    still.swing(1);
    // With no swinging pieces the switch has no effect either, which is why motion still counts as
    // allowed below.
    still.setMotionAllowed(false);
    EXPECT_EQ(still.pullCount(), 0);
    EXPECT_TRUE(still.motionAllowed());
}

TEST_F(MovingPieces, OneAxisAtATime) {
    QByteArray json = lanternJSON;
    // QByteArray::replace changes nothing if the text is not found, so this must match the
    // lantern's JSON to the character.
    json.replace(R"("maxDegrees": [12, 8, 6])", R"("maxDegrees": [0, 0, 20])");
    ImageArt art = lanternArt(json);
    const Seconds start = clock.uptime();
    art.swing(1);
    const auto onlyZ = art.swingAngles(0, art.tilts()[0].motion, start + 0.1);
    // Exactly zero, not nearly: a limit of 0 must not reach a division, since 0 / 0 gives NaN,
    // which equals nothing.
    EXPECT_EQ(onlyZ[0], 0);
    EXPECT_EQ(onlyZ[1], 0);
    EXPECT_NE(onlyZ[2], 0);
    // Piece 1 starts 0.3 s late, so 0.5 s is 0.2 s into its swing.
    const auto onlyX = art.swingAngles(1, art.tilts()[1].motion, start + 0.5);
    EXPECT_NE(onlyX[0], 0);
    EXPECT_EQ(onlyX[1], 0);
    EXPECT_EQ(onlyX[2], 0);
}

TEST_F(MovingPieces, AbsurdMotionsStayStillOrBounded) {
    // A speed of 0 would divide 0 by 0: that piece stays still. A delay of 1e308 waits at most 10 s.
    QByteArray json = lanternJSON;
    // The closing brace is part of the match so that the speed lands inside the same motion
    // object.
    json.replace(R"("maxDegrees": [12, 8, 6]})", R"("maxDegrees": [12, 8, 6], "speed": 0})");
    json.replace(R"("delay": 0.3)", R"("delay": 1e308)");
    ImageArt art = lanternArt(json);
    const Seconds start = clock.uptime();
    art.swing(1);
    for (const double t : {0.05, 0.5, 1.0})
        expectAngles(art.swingAngles(0, art.tilts()[0].motion, start + t), {0, 0, 0});
    const auto* late = dynamic_cast<const KeyframeAnimation*>(art.tilts()[1].layer->animation("pull"));
    ASSERT_TRUE(late);
    // The capped 10 s delay plus 2 s of swing. The cap also bounds the keyframes: 12 x 60 + 1 =
    // 721.
    EXPECT_DOUBLE_EQ(late->duration, 12);
    EXPECT_EQ(late->values.size(), 721u);

    json = lanternJSON;
    json.replace(R"("maxDegrees": [12, 8, 6])", R"("maxDegrees": [1e308, -1e308, 1e308], "speed": 1e308)");
    ImageArt wild = lanternArt(json);
    wild.swing(1);
    for (const double t : {0.05, 0.5}) {
        for (const double angle : wild.swingAngles(0, wild.tilts()[0].motion, clock.uptime() + t)) {
            // Such limits and speeds can overflow to infinity, and infinity minus infinity is NaN;
            // either one would fail here.
            EXPECT_TRUE(std::isfinite(angle));
        }
    }
}

TEST_F(MovingPieces, ChainAtRestAndBent) {
    charm(designs, "chain-charm");
    ImageArt art(configured(designs.folder("chain-charm")));
    const Design& design = art.design();
    ASSERT_EQ(art.linkTransforms().size(), 6u);
    for (const auto& transform : art.linkTransforms()) EXPECT_TRUE(transform.isIdentity());
    // cordTop 98, chillies 40, lemon 20: rows 98, 83.5, 69, 54.5, 40, bands overlapping by 0.75.
    const double tops[] = {98, 83.5, 69, 54.5, 40, 20};
    // Each lower edge is the next link's top less the 0.75 overlap: 83.5 - 0.75 = 82.75. The last
    // band, the lemon's, runs far below the picture instead of ending at a next link.
    const double lowers[] = {82.75, 68.25, 53.75, 39.25, 19.25, -4000};
    for (std::size_t j = 0; j < 6; ++j) {
        const Rect band = art.linkClips()[j]->bounds();
        EXPECT_DOUBLE_EQ(band.minY(), lowers[j]) << j;
        EXPECT_DOUBLE_EQ(band.maxY(), tops[j]) << j;
        EXPECT_DOUBLE_EQ(band.minX(), -design.artSize.width);
        EXPECT_EQ(art.linkClips()[j]->position(), band.origin);
    }
    ASSERT_EQ(art.chilliHolders().size(), 2u) << "every chilli with a motion of any type";
    EXPECT_DOUBLE_EQ(art.chilliHolders()[0].share, 0.3);
    EXPECT_DOUBLE_EQ(art.chilliHolders()[1].share, 0.75);
    EXPECT_EQ(art.tilts().size(), 1u);

    art.layoutChain(0.1, 5, 0.2, 0.3);
    EXPECT_DOUBLE_EQ(art.hangingDrop(), 5);
    // Link 4 ends at the cord's angle plus the chillies' lag; the lemon adds its own.
    const auto turnOf = [](const AffineTransform& t) { return std::atan2(t.b, t.a); };
    // The lag is shared out along the links by a power curve: link 0 is a fifth of the way, 0.2 to
    // the power 1.4 is about 0.105, so it turns 0.1 + 0.105 x 0.2 = 0.121. Link 4 is at 1 and
    // takes the whole lag.
    EXPECT_NEAR(turnOf(art.linkTransforms()[0]), 0.1 + std::pow(0.2, 1.4) * 0.2, 1e-12);
    EXPECT_NEAR(turnOf(art.linkTransforms()[4]), 0.3, 1e-12);
    EXPECT_NEAR(turnOf(art.linkTransforms()[5]), 0.6, 1e-12);
    // The knot stays where it is: link 0 turns about it.
    const Point knot = *design.knot;
    const Point moved = art.linkTransforms()[0].map(knot);
    EXPECT_NEAR(moved.x, knot.x, 1e-9);
    EXPECT_NEAR(moved.y, knot.y, 1e-9);
    // The drop of 5 is carried by the slides, apart from the turning, which is how the knot can
    // stay put above. It is negative because y grows upwards here.
    EXPECT_EQ(art.linkSlides()[2]->affineTransform(), AffineTransform::translation(0, -5));
    EXPECT_EQ(art.chilliHolders()[1].layer->affineTransform(), AffineTransform::rotation(0.75 * 0.2));
}

TEST_F(MovingPieces, ChainHitTest) {
    charm(designs, "hit-charm");
    ImageArt art(configured(designs.folder("hit-charm")));
    // This point and the next share a height, so the sideways distance alone decides between hit
    // and miss.
    EXPECT_TRUE(art.chainHitTest({22, 90})) << "within 3 points of the cord's line, in its band";
    EXPECT_FALSE(art.chainHitTest({26, 90}));
    EXPECT_TRUE(art.chainHitTest({20, 10})) << "the lemon";
    EXPECT_FALSE(art.chainHitTest({36, 10}));
    EXPECT_TRUE(art.chainHitTest({20, 99})) << "above the cord's top the solid mask decides";
    EXPECT_FALSE(art.chainHitTest({5, 99}));

    // Bent, the lemon is found where it went.
    art.layoutChain(0, 0, 0.3, 0.4);
    // Mapping the resting point through the lemon's own link gives the place where it must now be
    // found.
    const Point lemon = art.linkTransforms()[5].map({20, 10});
    EXPECT_TRUE(art.chainHitTest(lemon));
    // The old spot has to miss only if the lemon moved past x = 25; closer than that it might
    // still cover it.
    EXPECT_FALSE(art.chainHitTest({20, 10}) && lemon.x > 25) << "not where it hung";
}

}  // namespace
