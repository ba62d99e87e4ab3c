#pragma once

// Explicit animations of layer properties: from one value to another, or through keyframes.
// An animation is added to a layer under a key (Layer::addAnimation); a later one under the same key
// replaces the earlier. It changes only what is presented, never the layer's model value, and it runs on
// the one media clock, Clock::shared().uptime(), so a test that advances a ManualClock reads the value
// at any moment.
//
// Key paths: "opacity", "position", "position.x", "position.y", "anchorPoint", "bounds", "bounds.size",
// "bounds.size.width", "bounds.size.height", "transform", and the transform's parts "transform.rotation"
// (= ".z"), "transform.rotation.x", ".y", ".z", "transform.scale", "transform.scale.x", ".y",
// "transform.translation.x", ".y"; and "contents" on a PictureLayer (its frames hold, never blend). A part
// of the transform acts on top of the layer's transform: rotation, scale or translation by the animated
// amount, applied before it (at rest 0 turn, scale 1).

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/layers/timing_function.h"
#include "platform/layers/transform.h"

namespace pelm {

// A value of an animated property: a number, a point, a size, a rectangle, a transform or a picture.
using AnimationValue = std::variant<double, Point, Size, Rect, Transform3D, QImage>;

enum class AnimatedProperty {
    Opacity,
    Position,
    PositionX,
    PositionY,
    AnchorPoint,
    Bounds,
    BoundsSize,
    Width,
    Height,
    Transform,
    RotationX,
    RotationY,
    RotationZ,
    Scale,
    ScaleX,
    ScaleY,
    TranslationX,
    TranslationY,
    Contents,
};

// The property a key path names; none for a key path this layer tree does not animate.
std::optional<AnimatedProperty> animatedPropertyFor(std::string_view keyPath);

// What the animation leaves when it is over: Removed shows the model value again; Forwards holds the last
// value (only when the animation is not removed on completion); Backwards shows the first value before
// the begin time; Both does both.
enum class FillMode { Removed, Forwards, Backwards, Both };

class Animation {
  public:
    virtual ~Animation() = default;

    const std::string& keyPath() const { return keyPath_; }
    std::optional<AnimatedProperty> property() const { return property_; }

    // Media time of the start (Clock::shared().uptime()); none means the moment it is added.
    std::optional<Seconds> beginTime;
    // Seconds of one pass; 0 or less means 0.25.
    Seconds duration = 0.25;
    // Passes, fractions allowed, infinity for ever; 0 or less means 1.
    double repeatCount = 1;
    // Each pass runs forth and then back, so it lasts twice the duration.
    bool autoreverses = false;
    FillMode fillMode = FillMode::Removed;
    bool removedOnCompletion = true;
    // The value is added to the value beneath (the model value and earlier animations) instead of
    // replacing it; for a transform it is applied before it.
    bool additive = false;
    // Over the whole pass; keyframes also have one per segment.
    TimingFunction timingFunction;
    // Called on the main thread soon after the animation ends: finished is true when it ran its course,
    // false when it was removed or replaced first. Not called when its layer is destroyed.
    std::function<void(bool finished)> onStop;

    Seconds passDuration() const { return duration > 0 ? duration : 0.25; }
    // Seconds from the begin to the end of the last pass (infinite when it repeats for ever).
    Seconds activeDuration() const;
    // The share (0 to 1) of one pass reached `sinceBegin` seconds after the begin, before timing
    // functions; none when the animation shows nothing then. `removedOnCompletion` counts here.
    std::optional<double> passShare(Seconds sinceBegin) const;

    // The value at a pass share, over the value beneath it; false when there is none to give.
    bool evaluate(double share, const AnimationValue& beneath, AnimationValue& result) const;
    // True when the key path is known and every value has the property's type.
    bool isValid() const;

    virtual std::unique_ptr<Animation> clone() const = 0;

  protected:
    explicit Animation(std::string_view keyPath);
    Animation(const Animation&) = default;
    Animation& operator=(const Animation&) = default;

    // The value at the timed share; `beneath` is the value the endpoints that are not given start from.
    virtual bool valueAt(double timedShare, const AnimationValue& beneath, AnimationValue& result) const = 0;
    virtual bool valuesFit(std::size_t kind) const = 0;

  private:
    std::string keyPath_;
    std::optional<AnimatedProperty> property_;
};

// From one value to another: from and to; from and from + by; to - by and to; or from the value beneath
// to `to`, or to the value beneath plus `by`.
class BasicAnimation final : public Animation {
  public:
    explicit BasicAnimation(std::string_view keyPath) : Animation(keyPath) {}

    std::optional<AnimationValue> from;
    std::optional<AnimationValue> to;
    std::optional<AnimationValue> by;

    std::unique_ptr<Animation> clone() const override { return std::make_unique<BasicAnimation>(*this); }

  protected:
    bool valueAt(double timedShare, const AnimationValue& beneath, AnimationValue& result) const override;
    bool valuesFit(std::size_t kind) const override;
};

enum class CalculationMode {
    Linear,    // straight between neighbouring values
    Discrete,  // each value holds until the next key time
};

// Through a list of values at key times (shares of the pass, 0 to 1, rising; evenly spread when their
// count does not match the values). Segment i runs from value i to value i + 1 with timing function i
// (linear when missing). Two equal key times make a jump.
class KeyframeAnimation final : public Animation {
  public:
    explicit KeyframeAnimation(std::string_view keyPath) : Animation(keyPath) {}

    std::vector<AnimationValue> values;
    std::vector<double> keyTimes;
    std::vector<TimingFunction> timingFunctions;
    CalculationMode calculationMode = CalculationMode::Linear;

    std::unique_ptr<Animation> clone() const override { return std::make_unique<KeyframeAnimation>(*this); }

  protected:
    bool valueAt(double timedShare, const AnimationValue& beneath, AnimationValue& result) const override;
    bool valuesFit(std::size_t kind) const override;

  private:
    double keyTime(std::size_t i) const;
};

// The interpolation used by animations, for tests and for callers that mix values themselves.
AnimationValue interpolated(const AnimationValue& from, const AnimationValue& to, double share);

}  // namespace pelm
