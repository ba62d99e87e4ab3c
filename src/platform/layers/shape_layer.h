#pragma once

// A layer that draws a path: filled, stroked or both, in the layer's own
// space (y upward), antialiased at the device's resolution. The fill is opaque
// black unless set, and there is no stroke unless a stroke colour is set; the path may reach past the
// bounds (a shape layer with empty bounds at position (0, 0) draws in its superlayer's space).

#include <QColor>
#include <QPainterPath>
#include <QPen>

#include "platform/layers/layer.h"

namespace pelm {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class FillRule { NonZero, EvenOdd };

class ShapeLayer : public Layer {
  public:
    ShapeLayer() { rebuildPen(); }

    const QPainterPath& path() const { return path_; }
    void setPath(const QPainterPath& path);
    // Transparent for no fill.
    const QColor& fillColor() const { return fill_; }
    void setFillColor(const QColor& color);
    // Transparent for no stroke.
    const QColor& strokeColor() const { return stroke_; }
    void setStrokeColor(const QColor& color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setMiterLimit(double limit);
    void setFillRule(FillRule rule);

  protected:
    void paintContents(const detail::PaintContext& context, const PresentedLayer& state) const override;
    Rect contentsBox(const PresentedLayer& state) const override;
    bool hasContents() const override;

  private:
    void rebuildPen();

    QPainterPath path_;
    QPen pen_;  // made when the stroke changes, not per frame
    QColor fill_ = Qt::black;
    QColor stroke_ = Qt::transparent;
    double lineWidth_ = 1;
    LineCap cap_ = LineCap::Butt;
    LineJoin join_ = LineJoin::Miter;
    double miterLimit_ = 10;
    FillRule fillRule_ = FillRule::NonZero;
};

}  // namespace pelm
