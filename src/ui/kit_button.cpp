/*
 * Gives a button its input handling, hover state and focus ring, and leaves the painting to
 * subclasses. Mouse, Space and Return all end in Qt's clicked signal, which runs the action. The
 * checked state is changed through setChosen, since nextCheckState is empty.
 */
#include "ui/kit_button.h"

#include <QKeyEvent>
#include <QPainterPath>

#include "ui/text_view.h"

namespace pelm {

KitButton::KitButton(const KitContext& kit, QWidget* parent) : QAbstractButton(parent), kit_(kit) {
    // Tab reaches it, a click does not take the keyboard from where it was (the address box, say).
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    followKit(this, kit_);
}

void KitButton::setAction(std::function<void()> action) {
    // Each call adds a connection and keeps the earlier ones, so a second action would run as well
    // as the first.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void KitButton::setChosen(bool chosen) {
    // Only a button that stands for a choice is a toggle to a screen reader.
    setCheckable(true);
    // Qt ignores setChecked on a button that is not checkable, hence the order.
    setChecked(chosen);
}

Ring KitButton::focusRing() const {
    // shapeRadius() is in scaled pixels but the look is in points, so the radius is divided back
    // by the scale.
    const RingLook look = ringLook();
    return ringAround(shapeRect(), shapeRadius() / kit_.scale()(), look.outset, look.width, look.opacity,
                      kit_.scale()());
}

bool clickOnReturn(QAbstractButton& button, QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // A repeat is still accepted and reported as handled, so it does not travel on to the parent.
    if (!event->isAutoRepeat()) button.click();
    event->accept();
    return true;
}

void KitButton::keyPressEvent(QKeyEvent* event) {
    if (!clickOnReturn(*this, event)) QAbstractButton::keyPressEvent(event);
}

void KitButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KitButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void KitButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QAbstractButton::changeEvent(event);
}

bool KitButton::hitButton(const QPoint& position) const {
    QPainterPath shape;
    const double radius = shapeRadius();
    shape.addRoundedRect(shapeRect(), radius, radius);
    // Tests the pixel's centre: with a radius of 11, the corner pixel (0, 0) misses the shape.
    return shape.contains(QPointF(position) + QPointF(0.5, 0.5));
}

}  // namespace pelm
