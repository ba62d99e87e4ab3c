/*
 * Sets up and paints a line edit that draws its own background and leaves text, cursor and
 * selection to QLineEdit. restyle() copies font, colours and margins into the widget, so it has to
 * run again on each change of scale or mode; paintEvent() reads its colours and sizes afresh and
 * needs no such step.
 */
#include "ui/text_field.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/appearance_mode.h"
#include "ui/rounded.h"

namespace pelm {
namespace {

constexpr double fieldHeight = 28;
constexpr double sidePadding = 9;
constexpr double radius = 7;

}  // namespace

TextField::TextField(const KitContext& kit, const QString& placeholder, QWidget* parent)
    : QLineEdit(parent), kit_(kit) {
    setPlaceholderText(placeholder);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The stock menu would be a window of its own over the panel, which closes when another window
    // takes the pointer; the keys do all it offers.
    setContextMenuPolicy(Qt::NoContextMenu);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    restyle();
    kit_.scale().onChange(this, [this] { restyle(); });
    connect(&AppearanceMode::shared(), &AppearanceMode::changed, this, [this] { restyle(); });
}

void TextField::setAction(std::function<void(const QString&)> action) {
    // textEdited comes from the user's edits and not from setText(), so showText() does not call
    // the action back.
    connect(this, &QLineEdit::textEdited, this,
            [action = std::move(action)](const QString& text) { action(text); });
}

void TextField::showText(const QString& shown) {
    if (shown != text()) setText(shown);
}

void TextField::restyle() {
    setFont(PanelStyle::shared().label.at(kit_.scale()()));
    const auto& c = PanelStyle::shared().colours();
    QPalette p = palette();
    // A transparent base lets the field painted in paintEvent() show through behind the text.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Text, c.strongText);
    p.setColor(QPalette::PlaceholderText, faded(c.primary, 0.3));
    p.setColor(QPalette::Highlight, faded(c.accent, 0.35));
    p.setColor(QPalette::HighlightedText, c.strongText);
    setPalette(p);
    const int side = int(std::lround(kit_.px(sidePadding)));
    setTextMargins(side, 0, side, 0);
    updateGeometry();
    update();
}

QSize TextField::sizeHint() const {
    return {int(std::ceil(kit_.px(240))), int(std::lround(kit_.px(fieldHeight)))};
}

QSize TextField::minimumSizeHint() const {
    return {int(std::ceil(kit_.px(60))), int(std::lround(kit_.px(fieldHeight)))};
}

Ring TextField::focusRing() const {
    // The radius goes in unscaled, with the scale passed beside it.
    return ringAround(QRectF(rect()), radius, 3, 2, 0.55, kit_.scale()());
}

void TextField::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QLineEdit opens its own, as a widget can have
        // only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& c = PanelStyle::shared().colours();
        const QRectF box(rect());
        const double r = kit_.px(radius);
        painter.fillPath(roundedRect(box, r), c.faintFill);
        strokeInside(painter, box, r, c.hairline, kit_.px(0.5));
    }
    QLineEdit::paintEvent(event);
}

}  // namespace pelm
