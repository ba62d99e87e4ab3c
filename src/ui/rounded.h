#pragma once

// The rounded rectangles the panel is drawn of: filled, and edged with a line inside their border.

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace pelm {

QPainterPath roundedRect(const QRectF& box, double radius);

// A line of `width` drawn inside the edge of the rounded rectangle, so it never grows the shape.
void strokeInside(QPainter& painter, const QRectF& box, double radius, QColor colour, double width);

}  // namespace pelm
