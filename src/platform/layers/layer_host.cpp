/*
 * Owns the root layer and joins many changes into one paint request: the pending flag set by the
 * first change holds back others until paintFrame lowers it.
 */
#include "platform/layers/layer_host.h"

#include "platform/layers/renderer.h"

namespace pelm {

LayerHost::LayerHost() : root_(std::make_shared<Layer>()) {
    root_->setAnchorPoint({0, 0});
    root_->host_ = this;
}

LayerHost::~LayerHost() {
    // The root is shared and may outlive the host, so its pointer back must not dangle.
    root_->host_ = nullptr;
}

void LayerHost::setSize(Size size) {
    if (size == size_) return;
    size_ = size;
    root_->setBounds(Rect{{0, 0}, size});
    setNeedsFrame();
}

void LayerHost::setNeedsFrame() {
    if (framePending_) return;
    framePending_ = true;
    requestFrame();
}

void LayerHost::paintFrame(QPainter& painter) {
    // Lowered before painting, so a change made meanwhile can ask for another frame.
    framePending_ = false;
    paintLayerTree(painter, *root_, size_.height, Clock::shared().uptime());
}

}  // namespace pelm
