/*
 * Paints a switch and a tick box on top of QCheckBox, which holds the checked state. KitToggle
 * carries what the two have in common: how they take focus, the action run on a click, and the
 * keys. Each of them then supplies its own size, focus ring and painting, and paints from
 * isChecked(), isDown() and isEnabled() as they stand at that moment.
 */
#include "ui/toggles.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/kit_button.h"
#include "ui/rounded.h"
#include "ui/text_view.h"

namespace pelm {
namespace {

constexpr double switchWidth = 26;
constexpr double switchHeight = 15;
constexpr double knobInset = 1.5;
constexpr double boxSide = 14;
constexpr double boxRadius = 3.5;
constexpr double titleGap = 6;

}  // namespace

KitToggle::KitToggle(const KitContext& kit, const QString& title, QWidget* parent)
    : QCheckBox(title, parent), kit_(kit) {
    // Tab reaches the toggle, but a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followKit(this, kit_);
}

void KitToggle::setAction(std::function<void(bool)> action) {
    connect(this, &QAbstractButton::clicked, this,
            [this, action = std::move(action)] { action(!isChecked()); });
}

void KitToggle::setValue(bool on) {
    // setChecked() does not emit clicked, so a value set here does not run the action.
    setChecked(on);
}

void KitToggle::keyPressEvent(QKeyEvent* event) {
    // QCheckBox sees only the keys that clickOnReturn() does not report as taken.
    if (!clickOnReturn(*this, event)) QCheckBox::keyPressEvent(event);
}

ToggleSwitch::ToggleSwitch(const KitContext& kit, QWidget* parent) : KitToggle(kit, QString(), parent) {}

QSize ToggleSwitch::sizeHint() const {
    return {int(std::ceil(px(switchWidth))), int(std::ceil(px(switchHeight)))};
}

Ring ToggleSwitch::focusRing() const {
    // Half the height gives the ring the capsule form of the track; it is in points, with the
    // scale passed beside it.
    return ringAround(QRectF(rect()), switchHeight / 2, 3, 2, 0.55, kit().scale()());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& c = PanelStyle::shared().colours();
    const bool dark = PanelStyle::currentMode() == Mode::dark;
    if (!isEnabled()) painter.setOpacity(0.4);
    const QRectF track(rect());
    const double radius = track.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(track, radius, radius);
    const QColor off = faded(c.primary, dark ? 0.2 : 0.11);
    painter.fillPath(capsule, isChecked() ? c.accent : off);
    if (isDown()) painter.fillPath(capsule, faded(c.primary, 0.08));

    const double knob = track.height() - 2 * px(knobInset);
    // In an unscaled track of 26 by 15 the knob is 15 - 3 = 12 wide and starts at 1.5 when off, at
    // 26 - 1.5 - 12 = 12.5 when on.
    const double x = isChecked() ? track.right() - px(knobInset) - knob : track.left() + px(knobInset);
    const QRectF ball(x, track.top() + px(knobInset), knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.12));
    // Moved down by half a point and grown by half a point all round, the shadow meets the ball at
    // the top and shows a full point below it.
    painter.drawEllipse(ball.translated(0, px(0.5)).adjusted(-px(0.5), -px(0.5), px(0.5), px(0.5)));
    painter.setBrush(Qt::white);
    painter.drawEllipse(ball);
}

TickBox::TickBox(const KitContext& kit, const QString& title, PanelFont font, QWidget* parent)
    : KitToggle(kit, title, parent), font_(font) {
    // Takes the place of the fixed width policy set by KitToggle, so a layout can narrow the
    // widget, and paintEvent() then elides the title.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TickBox::sizeHint() const {
    const QFontMetricsF metrics(font_.at(kit().scale()()));
    const double width = px(boxSide) + px(titleGap) + metrics.horizontalAdvance(text()) + 1;
    const double height = std::max(px(boxSide), metrics.height());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize TickBox::minimumSizeHint() const {
    return {int(std::ceil(px(boxSide + titleGap + 20))), sizeHint().height()};
}

QRectF TickBox::boxRect() const {
    const double side = px(boxSide);
    return QRectF(0, (height() - side) / 2, side, side);
}

Ring TickBox::focusRing() const {
    // The ring goes round the box alone, not the title.
    return ringAround(boxRect(), boxRadius, 3, 2, 0.55, kit().scale()());
}

void TickBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& c = PanelStyle::shared().colours();
    const bool dark = PanelStyle::currentMode() == Mode::dark;
    if (!isEnabled()) painter.setOpacity(0.4);
    const QRectF box = boxRect();
    const double radius = px(boxRadius);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    if (isChecked()) {
        painter.fillPath(shape, c.accent);
        QPainterPath tick;
        // The points are fractions of the box, so the tick grows with it; in a box of 14 it runs
        // from (3.5, 7.28) through (6.02, 9.8) to (10.64, 4.34).
        tick.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
        tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.31);
        QPen pen(Qt::white, px(1.7));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(tick, pen);
    } else {
        painter.fillPath(shape, dark ? faded(c.primary, 0.1) : QColor(Qt::white));
        strokeInside(painter, box, radius, faded(c.primary, dark ? 0.3 : 0.25), px(0.75));
    }
    if (isDown()) painter.fillPath(shape, faded(c.primary, 0.1));

    const QFont font = font_.at(kit().scale()());
    const QFontMetricsF metrics(font);
    const double left = box.right() + px(titleGap);
    const double room = width() - left;
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, room);
    painter.setFont(font);
    painter.setPen(c.strongText);
    painter.drawText(QPointF(left, (height() - metrics.height()) / 2 + metrics.ascent()), shown);
}

}  // namespace pelm
