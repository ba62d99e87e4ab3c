#pragma once

// Inside the layer tree: what the renderer hands a layer to draw itself with, and what it keeps between
// frames for a layer drawn as a group.

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cstdint>

#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/layers/layer.h"

namespace pelm::detail {

struct PaintContext {
    QPainter* painter = nullptr;
    QTransform toTarget;     // from the layer's space (y upward) to the painter's logical space
    double deviceScale = 1;  // device pixels per logical unit of the painter
    double opacity = 1;      // everything this layer draws is multiplied by it
    BlendMode blend = BlendMode::Normal;
    Seconds time = 0;

    // Sets the painter's transform, opacity and composition for drawing in `transform`'s space.
    void prepare(const QTransform& transform) const;
    // `toTarget` without the turn: the same centre and the same size along each axis, upright.
    QTransform uprightAbout(Point centre) const;
};

// Where a layer's space lands in its superlayer's: about its anchor point, through its transform, to its
// position, then through `superlayerPart` (the superlayer's sublayer transform and replica step), all in
// 3-D before z is dropped.
QTransform placementOf(const PresentedLayer& state, const Transform3D* superlayerPart);
// A transform that acts about a point: move the point to the origin, transform, move back.
Transform3D aboutPoint(const Transform3D& transform, Point point);

// Device pixels per unit of a transform's source space near a point, along the axis that shrinks most.
double smallestScaleAt(const QTransform& transform, QPointF point);

QPainter::CompositionMode compositionFor(BlendMode mode);

struct GroupCache {
    QImage image;
    QImage mask;
    std::uint64_t stamp = 0;
    QRectF box;               // what the subtree covers, in the layer's space
    QTransform layerToImage;  // how it was drawn into the image
    // Upright at the device's scale: drawn pixel for pixel, `origin` the device pixel of its top-left.
    bool aligned = false;
    QPointF origin;
    double scale = 0;  // otherwise: image pixels per layer unit
    bool valid = false;
};

}  // namespace pelm::detail
