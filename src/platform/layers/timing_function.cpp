#include "platform/layers/timing_function.h"

#include <cmath>

namespace pelm {

double TimingFunction::at(double x) const {
    if (!(x > 0)) return 0;
    if (x >= 1) return 1;
    if (linear_) return x;
    // B(t) = 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3, for x and for y; solve x(t) = x, then read y(t).
    const double cx = 3 * x1_, bx = 3 * (x2_ - x1_) - cx, ax = 1 - cx - bx;
    const double cy = 3 * y1_, by = 3 * (y2_ - y1_) - cy, ay = 1 - cy - by;
    auto curveX = [&](double t) { return ((ax * t + bx) * t + cx) * t; };
    auto slopeX = [&](double t) { return (3 * ax * t + 2 * bx) * t + cx; };
    double t = x;
    for (int i = 0; i < 8; ++i) {  // Newton, which converges in a few steps for the usual curves
        const double error = curveX(t) - x;
        if (std::abs(error) < 1e-9) return ((ay * t + by) * t + cy) * t;
        const double slope = slopeX(t);
        if (std::abs(slope) < 1e-7) break;
        t -= error / slope;
        if (t < 0 || t > 1) break;
    }
    // Bisection for the rest: x(t) rises monotonically for control points with x in 0 to 1.
    double low = 0, high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = curveX(t);
        if (std::abs(value - x) < 1e-9) break;
        if (value < x)
            low = t;
        else
            high = t;
        t = (low + high) / 2;
    }
    return ((ay * t + by) * t + cy) * t;
}

}  // namespace pelm
