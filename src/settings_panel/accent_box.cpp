/*
 * Paints two accent-coloured pieces of the settings panel: a tinted, outlined box behind laid-out
 * content, and a gradient tile with a white symbol. Both take their sizes through `kit_` and read
 * the accent colour anew at each paint, so a changed colour appears with the next repaint.
 */
#include "settings_panel/accent_box.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ui/panel_style.h"
#include "ui/rounded.h"
#include "ui/text_view.h"

namespace pelm {

AccentBox::AccentBox(const KitContext& kit, layout::Margins outside, QWidget* parent)
    : QWidget(parent), kit_(kit), outside_(outside) {
    followKit(this, kit_);
}

AccentBox* AccentBox::holding(const layout::Item& content, layout::Margins outside, const KitContext& kit,
                              QWidget* parent) {
    auto* box = new AccentBox(kit, outside, parent);
    auto* column = new QVBoxLayout(box);
    // The content fills the whole widget, because `outside` insets only the painted box and not
    // this layout.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(layout::build(content, kit, box));
    return box;
}

void AccentBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PanelStyle::shared().colours().accent;
    const QRectF box = QRectF(rect()).adjusted(kit_.px(outside_.left), kit_.px(outside_.top),
                                               -kit_.px(outside_.right), -kit_.px(outside_.bottom));
    painter.fillPath(roundedRect(box, kit_.px(12)), faded(accent, 0.08));
    strokeInside(painter, box, kit_.px(12), faded(accent, 0.22), kit_.px(0.5));
}

AccentTile::AccentTile(const KitContext& kit, Watch<Symbol> symbol, QWidget* parent)
    : QWidget(parent), kit_(kit), symbol_(std::move(symbol)) {
    // A repaint is enough, since the tile's size does not depend on the symbol.
    symbol_.onChange(this, [this] { update(); });
    followKit(this, kit_);
}

QSize AccentTile::sizeHint() const {
    // Rounded up so that a fractional size is not clipped: 35.2 pixels would ask for 36.
    const int side = int(std::ceil(kit_.px(32)));
    return QSize(side, side);
}

void AccentTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, kit_.px(32), kit_.px(32));
    const QColor accent = PanelStyle::shared().colours().accent;
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    // Brightened by 18 percent at the top, running down to the plain accent.
    gradient.setColorAt(0, accent.lighter(118));
    gradient.setColorAt(1, accent);
    painter.fillPath(roundedRect(tile, kit_.px(8)), gradient);
    drawSymbol(painter, symbol_(), tile.center(), kit_.px(14), Qt::white);
}

}  // namespace pelm
