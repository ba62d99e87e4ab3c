#pragma once

// The layer host on screen: a translucent QWidget that paints its layer tree at the device's pixel
// ratio, whatever it is (crisp at 1 and at 2). It paints only when asked: after a change in the tree,
// or on the frames of a running animation; at rest it never wakes. Mouse positions come in Qt's
// coordinates and go to the tree through layerPoint(), which flips y once.

#include <QWidget>

#include "platform/layers/layer_host.h"

namespace pelm {

class LayerWidget : public QWidget, public LayerHost {
  public:
    explicit LayerWidget(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void requestFrame() override;
};

}  // namespace pelm
