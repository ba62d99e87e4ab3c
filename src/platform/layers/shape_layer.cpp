/*
 * Keeps a path with its fill and stroke settings and paints them through QPainter. Setters return
 * early on an equal value; otherwise they store it, rebuild the pen if the stroke is affected, and
 * call changedInside(). Painting and the box both start from hasContents(), so a layer with
 * nothing visible yields an empty box and draws nothing.
 */
#include "platform/layers/shape_layer.h"

#include <QPen>
#include <algorithm>

#include "platform/layers/render_internals.h"

namespace pelm {

void ShapeLayer::setPath(const QPainterPath& path) {
    if (path == path_) return;
    path_ = path;
    // The assignment also brought the incoming path's own fill rule, which Qt defaults to
    // odd-even, so the layer's rule is put back.
    path_.setFillRule(fillRule_ == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    changedInside();
}

void ShapeLayer::setFillColor(const QColor& color) {
    if (color == fill_) return;
    fill_ = color;
    changedInside();
}

void ShapeLayer::setStrokeColor(const QColor& color) {
    if (color == stroke_) return;
    stroke_ = color;
    rebuildPen();
    changedInside();
}

void ShapeLayer::setLineWidth(double width) {
    width = std::max(0.0, width);
    if (width == lineWidth_) return;
    lineWidth_ = width;
    rebuildPen();
    changedInside();
}

void ShapeLayer::setLineCap(LineCap cap) {
    if (cap == cap_) return;
    cap_ = cap;
    rebuildPen();
    changedInside();
}

void ShapeLayer::setMiterLimit(double limit) {
    if (limit == miterLimit_) return;
    miterLimit_ = limit;
    rebuildPen();
    changedInside();
}

void ShapeLayer::setFillRule(FillRule rule) {
    if (rule == fillRule_) return;
    fillRule_ = rule;
    path_.setFillRule(rule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    changedInside();
}

// The pen is a copy of the stroke fields, so a setter that changes one of them must call this
// before the next paint.
void ShapeLayer::rebuildPen() {
    pen_ = QPen(stroke_, lineWidth_);
    pen_.setCapStyle(cap_ == LineCap::Round    ? Qt::RoundCap
                     : cap_ == LineCap::Square ? Qt::SquareCap
                                               : Qt::FlatCap);
    pen_.setJoinStyle(join_ == LineJoin::Round   ? Qt::RoundJoin
                      : join_ == LineJoin::Bevel ? Qt::BevelJoin
                                                 : Qt::MiterJoin);
    // Our limit is the miter's length over the line width; Qt's counts half widths.
    pen_.setMiterLimit(miterLimit_ * 2);
}

bool ShapeLayer::hasContents() const {
    // Zero width must count as no stroke, because Qt draws a zero-width pen as a one-pixel line.
    return !path_.isEmpty() && (fill_.alpha() > 0 || (stroke_.alpha() > 0 && lineWidth_ > 0));
}

Rect ShapeLayer::contentsBox(const PresentedLayer&) const {
    if (!hasContents()) return {};
    QRectF box = path_.controlPointRect();
    if (stroke_.alpha() > 0 && lineWidth_ > 0) {
        // A miter tip reaches at most half the width times the limit: width 4 and limit 10 give
        // 20. Otherwise 1.5 half widths cover a square cap's corner, at about 1.41.
        const double reach = lineWidth_ / 2 * (join_ == LineJoin::Miter ? std::max(1.0, miterLimit_) : 1.5);
        box.adjust(-reach, -reach, reach, reach);
    }
    return Rect::of(box.x(), box.y(), box.width(), box.height());
}

void ShapeLayer::paintContents(const detail::PaintContext& context, const PresentedLayer&) const {
    if (!hasContents()) return;
    QPainter& painter = *context.painter;
    context.prepare(drawsUpright() ? context.uprightAbout({path_.controlPointRect().center().x(),
                                                           path_.controlPointRect().center().y()})
                                   : context.toTarget);
    // Fill goes first, so the inner half of the stroke stays visible on top of it.
    if (fill_.alpha() > 0) painter.fillPath(path_, fill_);
    if (stroke_.alpha() > 0 && lineWidth_ > 0) {
        painter.strokePath(path_, pen_);
    }
}

}  // namespace pelm
