#pragma once

// Drawing with a soft halo around it, as text and strokes over an unknown desktop need: what `draw`
// paints comes out in its own colours over a blurred copy of its shape in the halo colour.

#include <QColor>
#include <QImage>
#include <QSize>
#include <functional>

class QPainter;

namespace pelm {

// A picture of `size` points at `scale` pixels a point (transparent where nothing was drawn). `draw` gets
// a painter in points, y downward. The halo is a blur of `blurRadius` points.
QImage drawnWithHalo(QSize size, double scale, const std::function<void(QPainter&)>& draw, QColor halo,
                     double blurRadius);

// A soft rim in `colour` for the parts of `picture` darker than `darkerThan` (a lightness, 0 to 1), the
// darker the stronger, blurred by `radiusPixels`: laid under the picture, it lets dark art read on a
// dark ground. Null for a null picture.
QImage rimUnderDarkParts(const QImage& picture, QColor colour, double radiusPixels, double darkerThan);

// Blurs a picture's alpha in place, a Gaussian of about radius / 2 made of three box blurs.
void blurAlpha(QImage& image, double radiusPixels);

}  // namespace pelm
