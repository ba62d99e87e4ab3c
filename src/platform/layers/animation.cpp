/*
 * Computes what an animation shows at a given moment. passShare turns elapsed time into a share of
 * one pass, covering repeats, reversal and fill; evaluate puts that share through the timing
 * function and asks the subclass for a value. The subclasses blend endpoints or keyframes through
 * interpolated, which works on values of the same variant type. Additive animations compute their
 * own value from a neutral start and then combine it with the value beneath.
 */
#include "platform/layers/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelm {

namespace {

// These are the positions of the types in AnimationValue and are compared with index(). Reordering
// the variant means changing them too.
constexpr std::size_t kNumber = 0, kPoint = 1, kSize = 2, kRect = 3, kTransform = 4, kPicture = 5;

std::size_t kindOf(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::AnchorPoint:
            return kPoint;
        case AnimatedProperty::Bounds:
            return kRect;
        case AnimatedProperty::BoundsSize:
            return kSize;
        case AnimatedProperty::Transform:
            return kTransform;
        case AnimatedProperty::Contents:
            return kPicture;
        // The remaining properties, such as opacity, a single coordinate or a rotation, are each
        // one number.
        default:
            return kNumber;
    }
}

double mix(double a, double b, double f) {
    return a + (b - a) * f;
}

// The value that adds nothing: where an additive animation's missing endpoints start.
AnimationValue neutral(std::size_t kind) {
    switch (kind) {
        case kPoint:
            return Point{};
        case kSize:
            return Size{};
        case kRect:
            return Rect{};
        case kTransform:
            return Transform3D{};
        case kPicture:
            return QImage{};
        default:
            return 0.0;
    }
}

// base + delta; a transform delta is applied first, then the base.
AnimationValue combined(const AnimationValue& base, const AnimationValue& delta) {
    // Values of different types cannot be added, and std::get would throw on the wrong one, so the
    // base stays as it is.
    if (base.index() != delta.index()) return base;
    switch (base.index()) {
        case kNumber:
            return std::get<double>(base) + std::get<double>(delta);
        case kPoint:
            return std::get<Point>(base) + std::get<Point>(delta);
        case kSize: {
            const auto &a = std::get<Size>(base), &b = std::get<Size>(delta);
            return Size{a.width + b.width, a.height + b.height};
        }
        case kRect: {
            const auto &a = std::get<Rect>(base), &b = std::get<Rect>(delta);
            return Rect::of(a.minX() + b.minX(), a.minY() + b.minY(), a.width() + b.width(),
                            a.height() + b.height());
        }
        case kTransform:
            return std::get<Transform3D>(delta).concatenated(std::get<Transform3D>(base));
        default:
            // Pictures have no sum: the delta replaces the base.
            return delta;
    }
}

// The value v with combined(v, delta) = total.
AnimationValue withoutDelta(const AnimationValue& total, const AnimationValue& delta) {
    if (total.index() != delta.index()) return total;
    switch (total.index()) {
        case kNumber:
            return std::get<double>(total) - std::get<double>(delta);
        case kPoint:
            return std::get<Point>(total) - std::get<Point>(delta);
        case kSize: {
            const auto &a = std::get<Size>(total), &b = std::get<Size>(delta);
            return Size{a.width - b.width, a.height - b.height};
        }
        case kRect: {
            const auto &a = std::get<Rect>(total), &b = std::get<Rect>(delta);
            return Rect::of(a.minX() - b.minX(), a.minY() - b.minY(), a.width() - b.width(),
                            a.height() - b.height());
        }
        case kTransform:
            // combined applies the delta first, so the result has to begin by undoing it: delta,
            // then its inverse, then total leaves total. This needs a delta that can be inverted.
            return std::get<Transform3D>(delta).inverted().concatenated(std::get<Transform3D>(total));
        default:
            return total;
    }
}

}  // namespace

AnimationValue interpolated(const AnimationValue& a, const AnimationValue& b, double f) {
    // With mismatched types there is nothing to blend: the first value holds until the share
    // reaches 1.
    if (a.index() != b.index()) return f < 1 ? a : b;
    switch (a.index()) {
        case kNumber:
            return mix(std::get<double>(a), std::get<double>(b), f);
        case kPoint: {
            const auto &p = std::get<Point>(a), &q = std::get<Point>(b);
            return Point{mix(p.x, q.x, f), mix(p.y, q.y, f)};
        }
        case kSize: {
            const auto &p = std::get<Size>(a), &q = std::get<Size>(b);
            return Size{mix(p.width, q.width, f), mix(p.height, q.height, f)};
        }
        case kRect: {
            const auto &p = std::get<Rect>(a), &q = std::get<Rect>(b);
            return Rect::of(mix(p.minX(), q.minX(), f), mix(p.minY(), q.minY(), f),
                            mix(p.width(), q.width(), f), mix(p.height(), q.height(), f));
        }
        case kTransform:
            return std::get<Transform3D>(a).interpolated(std::get<Transform3D>(b), f);
        default:
            return f < 1 ? a : b;  // pictures hold until the next value
    }
}

// Matches the whole path exactly. An unknown path leaves the animation without a property, so
// isValid and evaluate both return false.
std::optional<AnimatedProperty> animatedPropertyFor(std::string_view keyPath) {
    struct Entry {
        std::string_view path;
        AnimatedProperty property;
    };
    static constexpr Entry entries[] = {
        {"opacity", AnimatedProperty::Opacity},
        {"position", AnimatedProperty::Position},
        {"position.x", AnimatedProperty::PositionX},
        {"position.y", AnimatedProperty::PositionY},
        {"anchorPoint", AnimatedProperty::AnchorPoint},
        {"bounds", AnimatedProperty::Bounds},
        {"bounds.size", AnimatedProperty::BoundsSize},
        {"bounds.size.width", AnimatedProperty::Width},
        {"bounds.size.height", AnimatedProperty::Height},
        {"transform", AnimatedProperty::Transform},
        {"transform.rotation", AnimatedProperty::RotationZ},
        {"transform.rotation.x", AnimatedProperty::RotationX},
        {"transform.rotation.y", AnimatedProperty::RotationY},
        {"transform.rotation.z", AnimatedProperty::RotationZ},
        {"transform.scale", AnimatedProperty::Scale},
        {"transform.scale.x", AnimatedProperty::ScaleX},
        {"transform.scale.y", AnimatedProperty::ScaleY},
        {"transform.translation.x", AnimatedProperty::TranslationX},
        {"transform.translation.y", AnimatedProperty::TranslationY},
        {"contents", AnimatedProperty::Contents},
    };
    for (const auto& entry : entries) {
        if (entry.path == keyPath) return entry.property;
    }
    return std::nullopt;
}

Animation::Animation(std::string_view keyPath) : keyPath_(keyPath), property_(animatedPropertyFor(keyPath)) {}

// A duration of 2 with autoreverses and a repeatCount of 1.5 gives 2 * 2 * 1.5 = 6 seconds.
Seconds Animation::activeDuration() const {
    const double passes = repeatCount > 0 ? repeatCount : 1;
    return passDuration() * (autoreverses ? 2 : 1) * passes;
}

std::optional<double> Animation::passShare(Seconds sinceBegin) const {
    // NaN would fail both range checks below and come out as a NaN share.
    if (std::isnan(sinceBegin)) return std::nullopt;
    const Seconds pass = passDuration();
    const Seconds cycle = autoreverses ? 2 * pass : pass;
    const Seconds active = activeDuration();
    const bool fillsBackwards = fillMode == FillMode::Backwards || fillMode == FillMode::Both;
    const bool fillsForwards = fillMode == FillMode::Forwards || fillMode == FillMode::Both;
    Seconds inCycle;
    if (sinceBegin < 0) {
        if (!fillsBackwards) return std::nullopt;
        inCycle = 0;
    } else if (sinceBegin >= active) {
        // removedOnCompletion outweighs a forward fill: with both set, nothing is shown after the
        // end.
        if (removedOnCompletion || !fillsForwards) return std::nullopt;
        // Finds where the last cycle stopped: 2.5 passes without reversal hold at share 0.5. A
        // whole number of cycles must count as a full cycle, not as 0, or the fill would jump back
        // to the first value. The small tolerance keeps a rounding remainder from being taken for
        // a new cycle.
        const double cycles = active / cycle;
        const double part = cycles - std::floor(cycles);
        inCycle = part > 1e-9 ? part * cycle : cycle;
    } else {
        inCycle = std::fmod(sinceBegin, cycle);
    }
    // Folds the way back onto the way forth: with a pass of 2 seconds, 3 seconds into the cycle
    // reads as 1, a share of 0.5.
    if (autoreverses && inCycle > pass) inCycle = cycle - inCycle;
    return std::clamp(inCycle / pass, 0.0, 1.0);
}

bool Animation::evaluate(double share, const AnimationValue& beneath, AnimationValue& result) const {
    if (!property_) return false;
    const double timed = timingFunction.at(share);
    if (!additive) return valueAt(timed, beneath, result);
    AnimationValue own;
    // Missing endpoints start from the neutral value here, since beneath is added afterwards and
    // would otherwise count twice. Over a value of 100, `to` = 10 at a timed share of 0.5 gives 5
    // of its own and 105 in all.
    if (!valueAt(timed, neutral(beneath.index()), own)) return false;
    result = combined(beneath, own);
    return true;
}

bool Animation::isValid() const {
    return property_ && valuesFit(kindOf(*property_));
}

bool BasicAnimation::valuesFit(std::size_t kind) const {
    // Endpoints that are not set are skipped, so an animation with none of the three still fits;
    // valueAt then returns false for it.
    for (const auto* value : {&from, &to, &by}) {
        if (*value && (*value)->index() != kind) return false;
    }
    return true;
}

bool BasicAnimation::valueAt(double f, const AnimationValue& beneath, AnimationValue& result) const {
    // The order decides which endpoints count: with from and to both set, by is ignored. From 10
    // by 5 runs 10 to 15; to 20 by 5 runs 15 to 20.
    if (from && to) {
        result = interpolated(*from, *to, f);
    } else if (from && by) {
        result = interpolated(*from, combined(*from, *by), f);
    } else if (to && by) {
        result = interpolated(withoutDelta(*to, *by), *to, f);
    } else if (from) {
        result = interpolated(*from, beneath, f);
    } else if (to) {
        result = interpolated(beneath, *to, f);
    } else if (by) {
        result = interpolated(beneath, combined(beneath, *by), f);
    } else {
        return false;
    }
    return true;
}

bool KeyframeAnimation::valuesFit(std::size_t kind) const {
    // The check for an empty list is needed because all_of is true for one.
    return !values.empty() &&
           std::all_of(values.begin(), values.end(), [&](const auto& v) { return v.index() == kind; });
}

double KeyframeAnimation::keyTime(std::size_t i) const {
    const std::size_t n = values.size();
    const bool discrete = calculationMode == CalculationMode::Discrete;
    // Discrete mode also accepts one extra time, the end of the last value. valueAt asks only for
    // indexes below n, so that entry is not read.
    const bool given = keyTimes.size() == n || (discrete && keyTimes.size() == n + 1);
    if (given) return keyTimes[i];
    // Discrete values each get an equal slot, so four start at 0, 0.25, 0.5 and 0.75. Linear ones
    // reach the end instead: three lie at 0, 0.5 and 1.
    if (discrete) return static_cast<double>(i) / static_cast<double>(n);
    return n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
}

bool KeyframeAnimation::valueAt(double f, const AnimationValue&, AnimationValue& result) const {
    const std::size_t n = values.size();
    if (n == 0) return false;
    // Written as a negation so that a NaN share also gives the first value. Past this point f lies
    // beyond the first key time, which the search relies on.
    if (n == 1 || !(f > keyTime(0))) {
        result = values.front();
        return true;
    }
    // The last key time at or before f: with equal key times the later value wins, so they jump.
    std::size_t low = 0, high = n;  // keyTime(low) <= f < keyTime(high), keyTime(n) counting as beyond
    // Halving works only on rising key times. With times 0, 0.5, 1 and f = 0.75, low moves to 1,
    // then high to 2, and the segment from value 1 to value 2 is found.
    while (high - low > 1) {
        const std::size_t mid = (low + high) / 2;
        if (keyTime(mid) <= f)
            low = mid;
        else
            high = mid;
    }
    // From its key time onward the last value holds, as there is no next one to blend towards.
    if (calculationMode == CalculationMode::Discrete || low + 1 >= n) {
        result = values[low];
        return true;
    }
    const double start = keyTime(low), end = keyTime(low + 1);
    double local = end > start ? (f - start) / (end - start) : 1.0;
    // f has already been through the timing function of the whole pass; the segment's own curve
    // acts on top of that.
    if (low < timingFunctions.size()) local = timingFunctions[low].at(local);
    result = interpolated(values[low], values[low + 1], local);
    return true;
}

}  // namespace pelm
