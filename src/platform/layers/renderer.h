#pragma once

// Paints a layer tree with QPainter, as it shows at one media time: into a host's painter, or into an
// image at any scale (for renders and tests). Pictures shown small are drawn from halved copies; a layer
// that must be drawn as one picture (a mask, a clip that is turned or rounded, an opacity below 1 over
// several drawings, a blend over sublayers) is drawn into a picture of its own that is kept while its
// inside does not change, so a still subtree that only moves costs one picture per frame. Main thread only
// (the kept pictures and halved copies are not guarded).

#include <QImage>

#include "platform/clock.h"
#include "platform/geometry.h"

class QPainter;

namespace pelm {

class Layer;

// Paints `root` into a painter whose space is the host's: y downward from the top, `hostHeight` points
// high. The root's superlayer space is the host's with y upward. Reads the pixel ratio from the device.
void paintLayerTree(QPainter& painter, const Layer& root, double hostHeight, Seconds time);

// An image of `size` points at `scale` pixels per point (its device pixel ratio), transparent where
// nothing is drawn, premultiplied ARGB.
QImage renderLayerTree(const Layer& root, Size size, double scale, Seconds time);
inline QImage renderLayerTree(const Layer& root, Size size, double scale) {
    return renderLayerTree(root, size, scale, Clock::shared().uptime());
}

}  // namespace pelm
