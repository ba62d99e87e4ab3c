/*
 * Turns a list of colours and their locations into Qt gradient stops and fills the layer's
 * presented bounds with them. A setter that changes the gradient goes through changed(), which
 * drops the cached brush and reports the change up the layer tree. Painting rebuilds the brush
 * only when it was dropped or the bounds differ from those it was built for, so an animation of
 * the bounds also gets a fitting brush.
 */
#include "platform/layers/gradient_layer.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "platform/layers/render_internals.h"

namespace pelm {

void GradientLayer::setType(GradientType type) {
    if (type == type_) return;
    type_ = type;
    changed();
}

void GradientLayer::setColors(std::vector<QColor> colors) {
    colors_ = std::move(colors);
    rebuildStops();
    changed();
}

void GradientLayer::setLocations(std::vector<double> locations) {
    locations_ = std::move(locations);
    rebuildStops();
    changed();
}

void GradientLayer::setStartPoint(Point point) {
    if (point == start_) return;
    start_ = point;
    changed();
}

void GradientLayer::setEndPoint(Point point) {
    if (point == end_) return;
    end_ = point;
    changed();
}

void GradientLayer::changed() {
    brushValid_ = false;
    changedInside();
}

void GradientLayer::rebuildStops() {
    stops_.clear();
    const std::size_t n = colors_.size();
    // Locations of another count are ignored, not cut or padded: three colours without locations
    // sit at 0, 0.5 and 1, and a single colour at 0, which avoids dividing by n - 1 = 0.
    const bool given = locations_.size() == n;
    double last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double at =
            given ? locations_[i] : (n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
        // Locations 0.6, 0.2, 1 become 0.6, 0.6, 1: a falling one is raised to the one before it.
        at = std::max(last, clampNumber(at, 0, 1));  // Qt wants them rising
        last = at;
        stops_.append({at, colors_[i]});
    }
}

Rect GradientLayer::contentsBox(const PresentedLayer& state) const {
    return colors_.empty() ? Rect{} : state.bounds;
}

void GradientLayer::paintContents(const detail::PaintContext& context, const PresentedLayer& state) const {
    const Rect& b = state.bounds;
    if (colors_.empty() || b.isEmpty()) return;
    QPainter& painter = *context.painter;
    const QRectF area(b.minX(), b.minY(), b.width(), b.height());
    context.prepare(drawsUpright() ? context.uprightAbout({b.midX(), b.midY()}) : context.toTarget);
    if (colors_.size() == 1) {
        painter.fillRect(area, colors_.front());
        return;
    }
    if (!brushValid_ || !(brushBounds_ == b)) {
        const QPointF start(b.minX() + start_.x * b.width(), b.minY() + start_.y * b.height());
        const QPointF end(b.minX() + end_.x * b.width(), b.minY() + end_.y * b.height());
        const double rx = std::abs(end.x() - start.x()), ry = std::abs(end.y() - start.y());
        if (type_ == GradientType::Axial) {
            QLinearGradient gradient(start, end);
            gradient.setStops(stops_);
            brush_ = QBrush(gradient);
        } else if (!(rx > 0) || !(ry > 0)) {
            // With no extent along an axis the ellipse is empty, so the whole area lies beyond the
            // last stop and takes the last colour.
            brush_ = QBrush(colors_.back());
        } else {
            // A unit circle, stretched into the ellipse by the brush's own transform.
            QRadialGradient gradient(QPointF(0, 0), 1.0);
            gradient.setStops(stops_);
            brush_ = QBrush(gradient);
            // Scale acts first, then the move. Bounds of 200 by 100 at the origin with start (0.5,
            // 0.5) and end (1, 1) give rx 100, ry 50 and the centre (100, 50).
            brush_.setTransform(QTransform::fromScale(rx, ry) *
                                QTransform::fromTranslate(start.x(), start.y()));
        }
        brushBounds_ = b;
        brushValid_ = true;
    }
    painter.fillRect(area, brush_);
}

}  // namespace pelm
