/*
 * Makes rounded rectangle paths and strokes them wholly within their box.
 */
#include "ui/rounded.h"

#include <QPainter>
#include <algorithm>

namespace pelm {

QPainterPath roundedRect(const QRectF& box, double radius) {
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    path.addRoundedRect(box, r, r);
    return path;
}

void strokeInside(QPainter& painter, const QRectF& box, double radius, QColor colour, double width) {
    if (colour.alpha() == 0 || width <= 0) return;
    // A pen straddles its path, so the path moves in by half the width: a width of 4 moves it 2.
    const double h = width / 2;
    painter.strokePath(roundedRect(box.adjusted(h, h, -h, -h), std::max(0.0, radius - h)),
                       QPen(colour, width));
}

}  // namespace pelm
