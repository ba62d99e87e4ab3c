#pragma once

// The small line drawings of the program, as outlines for any rectangle (y downward, anchored at the
// rectangle's top-left corner, on a grid of 24 units of the shorter side). Their users stroke or fill
// them with their own line width and colour.

#include <QPainterPath>
#include <QRectF>

#include "designs/choices.h"

namespace pelm {

enum class CoffeeParts { cupOnly, whole };

// A cup of coffee: the cup's closed body, and for the whole icon the two wisps of steam, the handle
// and the saucer.
QPainterPath coffeeIconPath(const QRectF& rect, CoffeeParts parts);

// A fidget toy: three stacked rounded rows on a stalk, with an arrow pointing up.
QPainterPath fidgetIconPath(const QRectF& rect);

// A pendulum under a bar, leaning and swinging more from stiff to loose.
QPainterPath swingIconPath(SwingPreset preset, const QRectF& rect);

}  // namespace pelm
