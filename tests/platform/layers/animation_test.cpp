// Animation values at given times, against numbers worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/clock.h"
#include "platform/layers/animation.h"
#include "platform/layers/layer.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/transaction.h"

using namespace pelm;

namespace {

// The ease-in-out curve (0.42, 0, 0.58, 1) at its parameter 0.25: x = 3 (0.75)^2 (0.25) 0.42 +
// 3 (0.75) (0.25)^2 0.58 + 0.25^3 = 0.274375, y = 3 (0.75) (0.25)^2 + 0.25^3 = 0.15625.
constexpr double kEaseX = 0.274375;
constexpr double kEaseY = 0.15625;

// Members are built in this order and destroyed in reverse: the scoped clock refers to the clock,
// so the clock must come first, and the layer goes before either of them.
class AnimationTest : public ::testing::Test {
  protected:
    // Asks for the look at a given time without moving the clock. Tests move the clock only where
    // a begin time, a stop callback or a removal depends on it.
    double opacityAt(Seconds t) const { return layer->presented(t).opacity; }

    ManualClock clock;
    ScopedClock scoped{clock};
    std::shared_ptr<Layer> layer = std::make_shared<Layer>();
};

// Leaves the begin time unset; a test that needs a fixed start sets it before adding the
// animation.
BasicAnimation fade(double from, double to, Seconds duration) {
    BasicAnimation a("opacity");
    a.from = from;
    a.to = to;
    a.duration = duration;
    return a;
}

}  // namespace

TEST(TimingFunctionTest, EaseInEaseOutMatchesTheCurveWorkedByHand) {
    const auto ease = TimingFunction::easeInEaseOut();
    EXPECT_NEAR(ease.at(kEaseX), kEaseY, 1e-7);
    EXPECT_NEAR(ease.at(0.5), 0.5, 1e-7);
    EXPECT_NEAR(ease.at(1 - kEaseX), 1 - kEaseY, 1e-7);  // the curve is symmetric
    EXPECT_EQ(ease.at(0), 0);
    EXPECT_EQ(ease.at(1), 1);
    EXPECT_EQ(TimingFunction::linear().at(0.3), 0.3);
    // Ease-out (0, 0, 0.58, 1) at parameter 0.5: x = 3 (0.5)(0.25) 0.58 + 0.125 = 0.3425,
    // y = 3 (0.25)(0.5) 0 + 3 (0.5)(0.25) 1 + 0.125 = 0.5.
    EXPECT_NEAR(TimingFunction::easeOut().at(0.3425), 0.5, 1e-7);
}

TEST_F(AnimationTest, LinearFromToWithBeginTimeAndNoFill) {
    layer->setOpacity(0.8);
    auto a = fade(0, 1, 2);
    // The fade is in force from 1 up to but not including 3: at exactly 1 it already gives 0, and
    // at exactly 3 the model value is back. In between, 2.5 gives (2.5 - 1) / 2 = 0.75.
    a.beginTime = 1;
    ASSERT_TRUE(layer->addAnimation(a, "fade"));
    EXPECT_DOUBLE_EQ(opacityAt(0.5), 0.8);  // not begun: the model value
    EXPECT_DOUBLE_EQ(opacityAt(1), 0);
    EXPECT_DOUBLE_EQ(opacityAt(1.5), 0.25);
    EXPECT_DOUBLE_EQ(opacityAt(2.5), 0.75);
    EXPECT_DOUBLE_EQ(opacityAt(3), 0.8);  // over and removed: the model value again
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.8);
}

TEST_F(AnimationTest, NoBeginTimeMeansTheMomentItIsAdded) {
    clock.advance(10);
    // The begin time is settled on adding, from the clock's 10, so 10.25 is a quarter of the way
    // through.
    ASSERT_TRUE(layer->addAnimation(fade(0, 1, 1), "fade"));
    EXPECT_EQ(layer->animationBeginTime("fade"), 10);
    EXPECT_DOUBLE_EQ(opacityAt(10.25), 0.25);
}

TEST_F(AnimationTest, EaseInEaseOutBasic) {
    auto a = fade(0, 1, 1);
    a.beginTime = 0;
    a.timingFunction = TimingFunction::easeInEaseOut();
    layer->addAnimation(a, "fade");
    EXPECT_NEAR(opacityAt(kEaseX), kEaseY, 1e-7);
    EXPECT_NEAR(opacityAt(0.5), 0.5, 1e-7);
}

TEST_F(AnimationTest, FlickerKeyframesWithKeyTimesAndEaseInEaseOutSegments) {
    // The light's flicker of two dips.
    KeyframeAnimation flicker("opacity");
    flicker.values = {0.0, 1.0, 0.4, 1.0, 0.4, 1.0};
    flicker.keyTimes = {0, 0.12, 0.34, 0.56, 0.78, 1.0};
    // Six values make five segments, and each takes a curve of its own.
    flicker.timingFunctions.assign(5, TimingFunction::easeInEaseOut());
    flicker.duration = 0.35;
    flicker.beginTime = 0;
    ASSERT_TRUE(layer->addAnimation(flicker, "flicker"));
    // Key times are fractions of the duration, so the second key falls at 0.12 x 0.35 s.
    EXPECT_NEAR(opacityAt(0.12 * 0.35), 1.0, 1e-9);
    EXPECT_NEAR(opacityAt(0.34 * 0.35), 0.4, 1e-9);
    // Halfway through the segment 1 to 0.4: 0.7. A quarter of the curve in: 1 - 0.6 x 0.15625.
    EXPECT_NEAR(opacityAt(0.23 * 0.35), 0.7, 1e-9);
    // The segment from 0.12 to 0.34 is 0.22 wide. The curve's point is scaled into it, giving 1 -
    // 0.09375 = 0.90625.
    EXPECT_NEAR(opacityAt((0.12 + 0.22 * kEaseX) * 0.35), 1 - 0.6 * kEaseY, 1e-7);
    EXPECT_NEAR(opacityAt(0.67 * 0.35), 0.7, 1e-9);
    EXPECT_DOUBLE_EQ(opacityAt(0.36), 1.0);  // removed: the model value
}

TEST_F(AnimationTest, KeyTimesOfTheWrongCountAreSpreadEvenly) {
    KeyframeAnimation a("opacity");
    a.values = {0.0, 1.0, 0.0};
    // Two key times cannot serve three values, so they are set aside and the keys fall at 0, 0.5
    // and 1. Both times below are then halfway through a segment.
    a.keyTimes = {0, 1};
    a.duration = 1;
    a.beginTime = 0;
    layer->addAnimation(a, "k");
    EXPECT_DOUBLE_EQ(opacityAt(0.25), 0.5);
    EXPECT_DOUBLE_EQ(opacityAt(0.75), 0.5);
}

TEST_F(AnimationTest, EqualKeyTimesJumpAndDiscreteHolds) {
    // As the slot reel crosses its seam: 10 to 20 over the first half, then 0 at once, up to 10.
    KeyframeAnimation spin("position.y");
    spin.values = {10.0, 20.0, 0.0, 10.0};
    // The two keys at 0.5 make a segment of no length. At exactly that moment the later value
    // holds, so 1.0 s shows 0 and not 20; dividing by the segment's length would fail here.
    spin.keyTimes = {0, 0.5, 0.5, 1};
    spin.duration = 2;
    spin.beginTime = 0;
    layer->addAnimation(spin, "spin");
    EXPECT_DOUBLE_EQ(layer->presented(0.5).position.y, 15);
    EXPECT_DOUBLE_EQ(layer->presented(1.0).position.y, 0);
    EXPECT_DOUBLE_EQ(layer->presented(1.5).position.y, 5);

    KeyframeAnimation steps("position.x");
    steps.values = {1.0, 2.0, 3.0};
    // Without key times each of the three values holds for a third of the duration, here one
    // second, and nothing blends between them. The spin on position.y keeps running beside it,
    // since each animates its own coordinate.
    steps.calculationMode = CalculationMode::Discrete;
    steps.duration = 3;
    steps.beginTime = 0;
    layer->addAnimation(steps, "steps");
    EXPECT_DOUBLE_EQ(layer->presented(0.9).position.x, 1);
    EXPECT_DOUBLE_EQ(layer->presented(1.1).position.x, 2);
    EXPECT_DOUBLE_EQ(layer->presented(2.9).position.x, 3);
}

TEST_F(AnimationTest, WarmUpFillsBackwardsBeforeItsBeginTime) {
    layer->setOpacity(1);
    auto warmUp = fade(0, 1, 1.5);
    warmUp.beginTime = clock.uptime() + 0.35;
    // Without this fill the model value 1 would show for the first 0.35 s, and the light would
    // flash before warming up.
    warmUp.fillMode = FillMode::Backwards;
    layer->addAnimation(warmUp, "warmUp");
    EXPECT_DOUBLE_EQ(opacityAt(0), 0);  // dark until it begins
    EXPECT_DOUBLE_EQ(opacityAt(0.3), 0);
    EXPECT_DOUBLE_EQ(opacityAt(0.35 + 0.75), 0.5);
    EXPECT_DOUBLE_EQ(opacityAt(1.86), 1);  // over: the model value
}

TEST_F(AnimationTest, FillForwardsHoldsTheLastValueOnlyWhenNotRemoved) {
    layer->setOpacity(1);
    auto held = fade(1, 0.2, 1);
    held.beginTime = 0;
    held.fillMode = FillMode::Forwards;
    // Both settings are needed to hold the end value: the fill keeps it showing, and this keeps
    // the animation on the layer. Its stop callback still comes, with true, once its time has run
    // out.
    held.removedOnCompletion = false;
    bool finished = false;
    held.onStop = [&](bool done) { finished = done; };
    layer->addAnimation(held, "held");
    clock.advance(2);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(opacityAt(2), 0.2);
    EXPECT_NE(layer->animation("held"), nullptr);

    auto removed = fade(1, 0.2, 1);
    // Starts at the clock's present time and ends at 3, so moving on to 3.5 is enough to have it
    // removed.
    removed.beginTime = 2;
    removed.fillMode = FillMode::Forwards;  // no effect while removed on completion
    layer->addAnimation(removed, "held");
    clock.advance(1.5);
    EXPECT_DOUBLE_EQ(opacityAt(3.5), 1);
    EXPECT_EQ(layer->animation("held"), nullptr);
}

TEST_F(AnimationTest, ALaterAnimationReplacesAnEarlierOneOfTheSameKey) {
    std::vector<std::pair<int, bool>> stops;
    auto first = fade(0, 1, 1);
    first.beginTime = 0;
    first.onStop = [&](bool done) { stops.push_back({1, done}); };
    auto second = fade(0.5, 0.5, 1);
    second.beginTime = 0;
    second.onStop = [&](bool done) { stops.push_back({2, done}); };
    auto other = fade(0, 0, 1);
    other.beginTime = 0;
    // Adding 0 changes nothing, so this one affects the order of keys but not the opacity.
    other.additive = true;

    layer->addAnimation(first, "pulse");
    layer->addAnimation(other, "other");
    // The replacement goes to the end of the list rather than into the old place, which puts
    // "other" first. At 0.25 the first fade would have shown 0.25; the 0.5 proves that it is gone.
    layer->addAnimation(second, "pulse");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"other", "pulse"}));
    EXPECT_DOUBLE_EQ(opacityAt(0.25), 0.5);
    clock.runDue();
    // A replaced animation is told false, as it did not finish; the second one reaches its end at
    // 1 and is told true.
    EXPECT_EQ(stops, (std::vector<std::pair<int, bool>>{{1, false}}));
    clock.advance(1);
    EXPECT_EQ(stops, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_FALSE(layer->hasAnimations());
}

TEST_F(AnimationTest, RepeatAndAutoreverse) {
    auto a = fade(0, 1, 1);
    a.beginTime = 0;
    // A repeat takes in the way back as well, so one pass lasts 2 s. At 3.9 the second pass is 0.9
    // into its return, leaving 0.1.
    a.repeatCount = 2;
    a.autoreverses = true;
    layer->setOpacity(0.9);
    layer->addAnimation(a, "a");
    EXPECT_DOUBLE_EQ(opacityAt(0.25), 0.25);
    EXPECT_DOUBLE_EQ(opacityAt(1.25), 0.75);  // on the way back
    EXPECT_DOUBLE_EQ(opacityAt(2.5), 0.5);    // the second pass, forth
    EXPECT_NEAR(opacityAt(3.9), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(opacityAt(4), 0.9);  // 2 x (1 + 1) s, then gone

    auto half = fade(0, 1, 1);
    half.beginTime = 10;
    // One and a half passes of 1 s end at 11.5, midway through the second. What is held afterwards
    // is the value at that point, 0.5, not the end value 1.
    half.repeatCount = 1.5;
    half.fillMode = FillMode::Forwards;
    half.removedOnCompletion = false;
    layer->addAnimation(half, "b");
    EXPECT_DOUBLE_EQ(opacityAt(11.25), 0.25);
    EXPECT_DOUBLE_EQ(opacityAt(20), 0.5);  // held where the half pass stopped
}

TEST_F(AnimationTest, AdditivePulseAddsToTheModelValue) {
    // The art's pulse: 0, amount, 0 at 0, 0.35, 1, added to what is there.
    layer->setOpacity(0.5);
    KeyframeAnimation pulse("opacity");
    pulse.values = {0.0, 0.25, 0.0};
    pulse.keyTimes = {0, 0.35, 1};
    // The first curve shapes the rise and the second the fall.
    pulse.timingFunctions = {TimingFunction::easeOut(), TimingFunction::easeIn()};
    pulse.additive = true;
    pulse.duration = 0.15;
    pulse.beginTime = 0;
    layer->addAnimation(pulse, "pulse");
    // At the peak the whole amount is added: 0.5 + 0.25.
    EXPECT_DOUBLE_EQ(opacityAt(0.35 * 0.15), 0.75);
    // Ease-out at x = 0.3425 gives half the rise.
    EXPECT_NEAR(opacityAt(0.3425 * 0.35 * 0.15), 0.5 + 0.25 * 0.5, 1e-7);
}

TEST_F(AnimationTest, TransformKeyframesTurnByTheShortestRotation) {
    KeyframeAnimation swing("transform");
    swing.values = {Transform3D::identity(), Transform3D::rotation(std::numbers::pi / 2, 0, 0, 1)};
    swing.duration = 1;
    swing.beginTime = 0;
    layer->addAnimation(swing, "pull");
    const Transform3D half = layer->presented(0.5).transform;
    // A quarter turn halfway, not the entry-by-entry mean (0.5, 0.5) of the two matrices.
    EXPECT_NEAR(half.m11, std::cos(std::numbers::pi / 4), 1e-9);
    // The opposite signs of m12 and m21 also fix the direction of the turn.
    EXPECT_NEAR(half.m12, std::sin(std::numbers::pi / 4), 1e-9);
    EXPECT_NEAR(half.m21, -std::sin(std::numbers::pi / 4), 1e-9);

    // A 3-D swing of a moving piece, about x then y then z.
    const Transform3D tilt = Transform3D::rotation(0.3, 1, 0, 0).rotated(-0.2, 0, 1, 0).rotated(0.1, 0, 0, 1);
    const Transform3D back = Transform3D::identity().interpolated(tilt, 1);
    // Compared exactly, not nearly: at 1 the interpolation must give the target itself, without
    // rounding from taking it apart and rebuilding it.
    EXPECT_EQ(back, tilt);
    const Transform3D mid = Transform3D::identity().interpolated(tilt, 0.5);
    const Transform3D twice = mid.concatenated(mid);  // half the turn, twice, is the whole turn
    EXPECT_NEAR(twice.m11, tilt.m11, 1e-9);
    EXPECT_NEAR(twice.m23, tilt.m23, 1e-9);
    EXPECT_NEAR(twice.m31, tilt.m31, 1e-9);
}

TEST_F(AnimationTest, TransformPartsActOnTopOfTheLayersTransform) {
    // The scale must survive the animated turn: with it m12 is 2 at the quarter turn, while a turn
    // that replaced the layer's transform would give 1.
    layer->setTransform(Transform3D::scale(2, 2));
    BasicAnimation spin("transform.rotation.z");
    spin.from = 0.0;
    spin.to = std::numbers::pi;
    spin.duration = 1;
    spin.beginTime = 0;
    layer->addAnimation(spin, "spin");
    const Transform3D t = layer->presented(0.5).transform;  // a quarter turn, then the scale
    EXPECT_NEAR(t.m11, 0, 1e-9);
    EXPECT_NEAR(t.m12, 2, 1e-9);
    EXPECT_NEAR(t.m21, -2, 1e-9);
}

TEST_F(AnimationTest, ByAndToAloneStartFromTheValueBeneath) {
    layer->setPosition({10, 20});
    BasicAnimation by("position");
    by.by = Point{4, -8};
    by.duration = 1;
    by.beginTime = 0;
    layer->addAnimation(by, "by");
    // Half of (4, -8) is added to the model's (10, 20).
    EXPECT_EQ(layer->presented(0.5).position, (Point{12, 16}));
    layer->removeAnimation("by");
    BasicAnimation to("bounds.size");
    to.to = Size{30, 40};
    to.duration = 2;
    to.beginTime = 0;
    // Set before the animation is added, as a lone end value starts from the size beneath: one
    // second of two from 10 x 20 to 30 x 40 gives 20 x 30.
    layer->setBounds(Rect::of(0, 0, 10, 20));
    layer->addAnimation(to, "to");
    EXPECT_EQ(layer->presented(1).bounds.size, (Size{20, 30}));
}

TEST_F(AnimationTest, PictureFramesSwapWithoutBlending) {
    auto picture = std::make_shared<PictureLayer>();
    // The copy shares its pixels with the first image until fill() detaches them, so the two end
    // up with separate colours.
    QImage a(1, 1, QImage::Format_ARGB32_Premultiplied), b = a;
    a.fill(Qt::red);
    b.fill(Qt::blue);
    KeyframeAnimation frames("contents");
    frames.values = {a, b};
    frames.calculationMode = CalculationMode::Discrete;
    frames.duration = 1;
    frames.beginTime = 0;
    ASSERT_TRUE(picture->addAnimation(frames, "frames"));
    EXPECT_EQ(picture->presented(0.4).contents.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(picture->presented(0.6).contents.pixel(0, 0), QColor(Qt::blue).rgb());
    // This layer was given no picture of its own, so nothing is left to show once the frames are
    // over.
    EXPECT_TRUE(picture->presented(1.1).contents.isNull());
}

TEST_F(AnimationTest, AnimationsThatDoNotFitAreRefused) {
    BasicAnimation wrong("opacity");
    // A point cannot animate a single number, so the value's type is checked against the property.
    wrong.to = Point{1, 1};
    EXPECT_FALSE(layer->addAnimation(wrong, "x"));
    BasicAnimation unknown("strokeEnd");
    unknown.to = 1.0;
    EXPECT_FALSE(layer->addAnimation(unknown, "x"));
    // A refusal must leave nothing behind on the layer.
    EXPECT_FALSE(layer->hasAnimations());
}

TEST_F(AnimationTest, ATransactionCompletesWhenAllItsAnimationsHaveStopped) {
    int completed = 0;
    auto other = std::make_shared<Layer>();
    {
        // Gathers the animations added to either layer while it is in scope; the closing brace
        // ends the gathering.
        Transaction transaction;
        transaction.setCompletion([&] { ++completed; });
        auto shortOne = fade(0, 1, 0.5);
        layer->addAnimation(shortOne, "a");
        auto longOne = fade(0, 1, 2);
        other->addAnimation(longOne, "b");
    }
    // The short fade is over at 0.5, but the long one lasts until 2 and holds the completion back.
    clock.advance(1);
    EXPECT_EQ(completed, 0);
    other->removeAnimation("b");  // removed counts as stopped
    EXPECT_EQ(completed, 0);      // never inside a layer call
    clock.runDue();
    EXPECT_EQ(completed, 1);

    {
        // With no animations to wait for, the completion still runs, again from the clock, so
        // callers can count on being called.
        Transaction empty;
        empty.setCompletion([&] { ++completed; });
    }
    clock.runDue();
    EXPECT_EQ(completed, 2);
}
