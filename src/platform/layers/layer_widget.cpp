/*
 * Joins the layer host to a QWidget: a change reaches requestFrame, Qt answers with a paint event,
 * and that event clears its area and paints the tree.
 */
#include "platform/layers/layer_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace pelm {

LayerWidget::LayerWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setSize({static_cast<double>(width()), static_cast<double>(height())});
}

void LayerWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Source mode replaces the old pixels; SourceOver with a transparent colour would leave them
    // standing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintFrame(painter);
}

void LayerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setSize({static_cast<double>(width()), static_cast<double>(height())});
}

void LayerWidget::requestFrame() {
    update();
}

}  // namespace pelm
