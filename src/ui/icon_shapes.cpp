/*
 * Builds each drawing as a QPainterPath by passing fixed coordinates through Grid, which scales
 * them to the given rectangle. The paths hold geometry only, and most strokes are separate open
 * subpaths, so moveTo marks where the pen lifts. Arcs are joined by position: the current point
 * has to be an arc's start, or arcTo draws a line to it.
 */
#include "ui/icon_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pelm {
namespace {

// Grid points of a 24-unit drawing in a rectangle.
class Grid {
  public:
    // The shorter side sets the unit and the drawing is not centred: in 48 x 30 a unit is 1.25,
    // and the spare width stays on the right.
    explicit Grid(const QRectF& rect)
        : origin_(rect.topLeft()), unit_(std::min(rect.width(), rect.height()) / 24) {}
    QPointF operator()(double a, double b) const { return origin_ + QPointF(a * unit_, b * unit_); }
    double units(double n) const { return n * unit_; }

  private:
    QPointF origin_;
    double unit_;
};

// A half circle about `centre` from its top, round its rightmost point, to its bottom.
void rightHalfCircle(QPainterPath& path, const Grid& g, QPointF centre, double radius) {
    const QPointF c = g(centre.x(), centre.y());
    const double r = g.units(radius);
    // Qt's 90 degrees is the top and a negative sweep runs clockwise on screen. The current point
    // should already be that top.
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90, -180);
}

}  // namespace

QPainterPath coffeeIconPath(const QRectF& rect, CoffeeParts parts) {
    const Grid g(rect);
    QPainterPath path;
    const bool whole = parts == CoffeeParts::whole;
    if (whole) {
        for (double x : std::array{8.5, 12.5}) {
            path.moveTo(g(x, 8.5));
            path.cubicTo(g(x - 1.4, 7.4), g(x + 1.4, 5.9), g(x, 4.8));
            path.cubicTo(g(x - 1.3, 3.8), g(x + 0.6, 2.6), g(x, 1.8));
        }
    }
    path.moveTo(g(4, 11));
    path.lineTo(g(17, 11));
    path.lineTo(g(17, 15.5));
    path.cubicTo(g(17, 18), g(15, 20), g(12.5, 20));
    path.lineTo(g(8.5, 20));
    path.cubicTo(g(6, 20), g(4, 18), g(4, 15.5));
    // Closes the body so that it has a complete outline and can be filled by itself when only the
    // cup is asked for.
    path.closeSubpath();
    if (whole) {
        path.moveTo(g(17, 12.5));
        path.cubicTo(g(21.2, 12.3), g(21.2, 17.5), g(17, 17.3));
        path.moveTo(g(2.5, 22.5));
        path.lineTo(g(19.5, 22.5));
    }
    return path;
}

QPainterPath fidgetIconPath(const QRectF& rect) {
    const Grid g(rect);
    QPainterPath path;
    path.moveTo(g(11, 1.5));
    path.lineTo(g(11, 8.2));

    path.moveTo(g(8.5, 8.5));
    path.lineTo(g(15.2, 8.5));
    // Centre 10.25 and radius 1.75 put the arc's top at 8.5, where the line above ended, and its
    // bottom at 12, where the next line starts.
    rightHalfCircle(path, g, {15.2, 10.25}, 1.75);
    path.lineTo(g(11.5, 12));
    // The row's lower line ended at the left, so the pen returns to the right end, the top of the
    // next half circle.
    path.moveTo(g(15.2, 12));
    rightHalfCircle(path, g, {15.2, 13.75}, 1.75);
    path.lineTo(g(11.5, 15.5));
    path.moveTo(g(15.2, 15.5));
    rightHalfCircle(path, g, {15.2, 17.1}, 1.6);
    path.lineTo(g(12, 18.7));

    // The left side, from the start of the top row to (12, 18.7), where the bottom row ended.
    path.moveTo(g(8.5, 8.5));
    path.cubicTo(g(6.8, 8.5), g(6, 10.3), g(6, 12.5));
    path.lineTo(g(6, 16));
    path.cubicTo(g(6, 18), g(9, 18.7), g(12, 18.7));

    path.moveTo(g(7.5, 18.2));
    path.lineTo(g(7.5, 22.5));
    path.moveTo(g(13.5, 18.6));
    path.lineTo(g(13.5, 22.5));

    path.moveTo(g(6.3, 11.2));
    path.cubicTo(g(8, 10.4), g(10.5, 10.6), g(11.8, 11.4));

    path.moveTo(g(18.5, 7));
    path.lineTo(g(18.5, 1.8));
    path.moveTo(g(16.6, 3.7));
    path.lineTo(g(18.5, 1.8));
    path.lineTo(g(20.4, 3.7));
    return path;
}

QPainterPath swingIconPath(SwingPreset preset, const QRectF& rect) {
    const Grid g(rect);
    constexpr double degree = std::numbers::pi / 180;
    const double lean = preset == SwingPreset::stiff     ? 0
                        : preset == SwingPreset::natural ? 12 * degree
                                                         : 24 * degree;
    QPainterPath path;
    path.moveTo(g(6, 2));
    path.lineTo(g(18, 2));
    const QPointF pivot = g(12, 2);
    // The rod is 11 units long and the lean is measured from straight down: upright it ends at
    // (12, 13), at 12 degrees near (14.3, 12.8).
    const QPointF end = g(12 + 11 * std::sin(lean), 2 + 11 * std::cos(lean));
    path.moveTo(pivot);
    path.lineTo(end);
    // The ball's top is half a unit above the rod's end, so the two overlap; its centre is 2.3
    // units below the end, whatever the lean.
    path.addEllipse(QRectF(end.x() - g.units(2.8), end.y() - g.units(0.5), g.units(5.6), g.units(5.6)));

    // Stays empty for the stiff preset, which so gets no swing arcs. The largest radius, 21 units
    // from a pivot at 2, reaches down to 23, still inside the grid.
    std::vector<double> radii;
    if (preset == SwingPreset::natural) radii = {18};
    if (preset == SwingPreset::loose) radii = {18, 21};
    for (double units : radii) {
        const double r = g.units(units);
        // 0.36 of pi is 64.8 degrees, so moveTo lands on the arc's start and arcTo adds no joining
        // line.
        const double start = 0.36 * std::numbers::pi;
        path.moveTo(pivot + QPointF(r * std::cos(start), r * std::sin(start)));
        // Qt counts angles anticlockwise on screen, so the arc's 64.8 to 115.2 degrees below the pivot
        // run from -64.8 to -115.2.
        path.arcTo(QRectF(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r), -64.8, -50.4);
    }
    return path;
}

}  // namespace pelm
