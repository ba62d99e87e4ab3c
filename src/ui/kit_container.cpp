/*
 * Paints a container's own backing and then the shadows its child widgets describe through
 * ShadowCaster. A parent paints before its children, so the shadows end up beneath the cards and
 * may extend past their edges. A child whose shadow changes has to call shadowChanged.
 */
#include "ui/kit_container.h"

#include <QPainter>
#include <cmath>

#include "ui/rounded.h"
#include "ui/text_view.h"

namespace pelm {

QColor fillColour(Fill fill, const PanelColours& colours) {
    switch (fill) {
        case Fill::none:
            return Qt::transparent;
        case Fill::faint:
            return colours.faintFill;
        case Fill::card:
            return colours.cardFill;
        case Fill::chosenCard:
            return colours.chosenCardFill;
        case Fill::hairline:
            return colours.hairline;
        case Fill::accentWash:
            return colours.accentWash;
    }
    return Qt::transparent;
}

KitContainer::KitContainer(const KitContext& kit, QWidget* parent) : QWidget(parent), kit_(kit) {
    followKit(this, kit_);
}

void KitContainer::setBacking(Backing backing) {
    backing_ = backing;
    update();
}

void shadowChanged(QWidget* widget) {
    // The margin is 8 pixels at any scale; a shadow's blur and offset together must stay within
    // it, or traces remain after it goes.
    if (auto* parent = widget->parentWidget()) parent->update(widget->geometry().adjusted(-8, -8, 8, 8));
}

void KitContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colours = PanelStyle::shared().colours();
    if (backing_.fill != Fill::none || backing_.border != Fill::none) {
        const QRectF box(rect());
        // Capped at half the height, so a large radius gives a pill: 40 on a box 20 high becomes
        // 10.
        const double radius = std::min(kit_.px(backing_.radius), box.height() / 2);
        painter.fillPath(roundedRect(box, radius), fillColour(backing_.fill, colours));
        if (backing_.border != Fill::none) {
            strokeInside(painter, box, radius, fillColour(backing_.border, colours),
                         kit_.px(backing_.borderWidth));
        }
    }
    // A soft shadow is a few widening layers of the shape, fainter outward: a small blur looks the same
    // and costs a handful of fills.
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // ShadowCaster is a second base beside the widget class, so it is reached by dynamic_cast.
        auto* caster = dynamic_cast<ShadowCaster*>(object);
        if (!child || !caster || child->isHidden()) continue;
        const auto shadow = caster->shadow();
        if (!shadow) continue;
        // Moves the shape from the child's coordinates into the container's.
        const QRectF box = shadow->rect.translated(QPointF(child->pos()) + shadow->offset);
        const int layers = std::max(1, int(std::ceil(shadow->blur)));
        painter.setPen(Qt::NoPen);
        // For a blur of 2 there are three fills, each at a third of the strength. They all overlap
        // under the shape, while the outermost ring gets just one.
        painter.setBrush(faded(shadow->colour, 1.0 / (layers + 1)));
        for (int i = layers; i >= 0; --i) {
            // The radius grows with the outset, so the corners of all layers share their centres.
            const double r = shadow->radius + i;
            painter.drawRoundedRect(box.adjusted(-i, -i, i, i), r, r);
        }
    }
}

}  // namespace pelm
