/*
 * Paints small display widgets that handle no input. Each constructor sets a size policy and
 * passes the widget to followKit; after that sizeHint() and paintEvent() work out lengths and
 * colours at the moment of use instead of storing them. The symbol widgets measure and draw from
 * the same scaled size, so the two must change together.
 */
#include "ui/marks.h"

#include <QPainter>
#include <cmath>

#include "ui/text_view.h"

namespace pelm {
namespace {

constexpr double arrowSize = 9;

// Rounds up so that a fractional side keeps its last partial pixel: 13.2 gives a 14 by 14 box.
QSize side(double px) {
    const int s = int(std::ceil(px));
    return {s, s};
}

}  // namespace

NewArrowMark::NewArrowMark(const KitContext& kit, bool onAccent, QWidget* parent)
    : QWidget(parent), kit_(kit), onAccent_(onAccent) {
    setAccessibleName(QStringLiteral("New"));
    setToolTip(QStringLiteral("New in this version"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followKit(this, kit_);
}

void NewArrowMark::setOnAccent(bool onAccent) {
    onAccent_ = onAccent;
    // Only the ink depends on the flag, so a repaint is enough and the layout stays as it is.
    update();
}

QSize NewArrowMark::sizeHint() const {
    return side(symbolSide(kit_.px(arrowSize)));
}

void NewArrowMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor ink = onAccent_ ? QColor(Qt::white) : PanelStyle::shared().colours().accent;
    drawSymbol(painter, Symbol::newArrow, QRectF(rect()).center(), kit_.px(arrowSize), ink);
}

DividerLine::DividerLine(const KitContext& kit, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    if (orientation == Qt::Horizontal) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    followKit(this, kit);
}

QSize DividerLine::sizeHint() const {
    // The fixed axis holds at this 1 while the expanding axis fills the layout, so one hint serves
    // both orientations.
    return {1, 1};
}

void DividerLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelStyle::shared().colours().hairline);
}

SymbolView::SymbolView(const KitContext& kit, Symbol symbol, double size, Ink ink, QWidget* parent)
    : QWidget(parent), kit_(kit), symbol_(symbol), size_(size), ink_(ink) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followKit(this, kit_);
}

QSize SymbolView::sizeHint() const {
    return side(symbolSide(kit_.px(size_)));
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawSymbol(painter, symbol_, QRectF(rect()).center(), kit_.px(size_),
               PanelStyle::shared().colours().ink(ink_));
}

PictureView::PictureView(const KitContext& kit, QSizeF frame, QWidget* parent)
    : QWidget(parent), kit_(kit), frame_(frame) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followKit(this, kit_);
}

void PictureView::setPicture(QImage picture) {
    picture_ = std::move(picture);
    // sizeHint() comes from the frame, not the picture, so a new picture needs no new layout.
    update();
}

QSize PictureView::sizeHint() const {
    return {int(std::ceil(kit_.px(frame_.width()))), int(std::ceil(kit_.px(frame_.height())))};
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200 by 100 picture in a 50 by 50 widget becomes 50 by 25, and the box below starts at (0,
    // 12.5).
    const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF box(QRectF(rect()).center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.drawImage(box, picture_);
}

}  // namespace pelm
