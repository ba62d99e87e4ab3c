#pragma once

// How an animation moves through its time: a cubic Bézier from (0, 0) to (1, 1) with two control points.
// `at(x)` gives the share of the change made at the share x of
// the time.

namespace pelm {

class TimingFunction {
  public:
    constexpr TimingFunction() = default;  // linear
    static constexpr TimingFunction cubicBezier(double x1, double y1, double x2, double y2) {
        return TimingFunction(x1, y1, x2, y2);
    }

    static constexpr TimingFunction linear() { return {}; }
    static constexpr TimingFunction easeIn() { return cubicBezier(0.42, 0, 1, 1); }
    static constexpr TimingFunction easeOut() { return cubicBezier(0, 0, 0.58, 1); }
    static constexpr TimingFunction easeInEaseOut() { return cubicBezier(0.42, 0, 0.58, 1); }
    // The default ease: gentle, a little faster at the start.
    static constexpr TimingFunction easeDefault() { return cubicBezier(0.25, 0.1, 0.25, 1); }

    // x is clamped into 0 to 1; the result may leave 0 to 1 for control points outside that range.
    double at(double x) const;

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;

  private:
    constexpr TimingFunction(double x1, double y1, double x2, double y2)
        : x1_(x1), y1_(y1), x2_(x2), y2_(y2), linear_(x1 == y1 && x2 == y2) {}

    double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
    bool linear_ = true;
};

}  // namespace pelm
