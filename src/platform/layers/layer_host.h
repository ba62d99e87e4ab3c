#pragma once

// What shows a layer tree: a root layer the size of the host, and one frame asked for whenever the tree
// changes or an animation in it moves. The host's own coordinates have y downward (Qt's); the root and
// everything in it count with y upward, and the flip happens here, once, in both directions.
//
// LayerWidget (layer_widget.h) is the host on screen; renderLayerTree (renderer.h) paints a tree into an
// image without a host. A test can derive from LayerHost to count the frames asked for.

#include <QPointF>
#include <memory>

#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/layers/layer.h"

class QPainter;

namespace pelm {

class LayerHost {
  public:
    LayerHost();
    virtual ~LayerHost();
    LayerHost(const LayerHost&) = delete;
    LayerHost& operator=(const LayerHost&) = delete;

    // Bounds (0, 0, size), anchor point and position (0, 0); its superlayer's space is the host's.
    Layer& rootLayer() const { return *root_; }
    Size size() const { return size_; }

    // Between the host's points (y downward from its top-left) and the root layer's (y upward).
    Point layerPoint(QPointF hostPoint) const { return {hostPoint.x(), size_.height - hostPoint.y()}; }
    QPointF hostPoint(Point layerPoint) const { return {layerPoint.x, size_.height - layerPoint.y}; }

    // The tree changed: one frame is asked for, however many changes come before it is painted.
    void setNeedsFrame();
    bool isFramePending() const { return framePending_; }

  protected:
    void setSize(Size size);
    // Ask the platform for a paint (QWidget::update and the like).
    virtual void requestFrame() = 0;
    // Paints the tree as it shows now into a painter whose space is the host's (y downward, logical
    // points; the device's pixel ratio is read from the painter).
    void paintFrame(QPainter& painter);

  private:
    std::shared_ptr<Layer> root_;
    Size size_;
    bool framePending_ = false;
};

}  // namespace pelm
