#pragma once

// Points with y upward, origin at the bottom-left of the primary screen. The platform layer flips once,
// at the window and at the pointer; everything above it counts this way.

#include <algorithm>
#include <cmath>

namespace pelm {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double f) const { return {x * f, y * f}; }
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
};

struct Rect {
    Point origin;
    Size size;
    friend bool operator==(const Rect&, const Rect&) = default;

    static Rect of(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    bool isEmpty() const { return size.isEmpty(); }
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() &&
               o.minY() < maxY();
    }
    Rect united(const Rect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        const double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        return of(x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0);
    }
    Rect insetBy(double dx, double dy) const {
        return of(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    }
    Rect offsetBy(double dx, double dy) const {
        return of(origin.x + dx, origin.y + dy, size.width, size.height);
    }
};

// Clamps without the undefined behaviour of std::clamp when the bounds cross: the lower bound wins.
// NaN becomes the lower bound, so a number read from outside always lands in range.
inline double clampNumber(double value, double low, double high) {
    if (!(value >= low)) return low;
    if (value > high) return std::max(low, high);
    return value;
}

// The number, or the fallback when it is NaN or infinite.
inline double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace pelm
