#pragma once

// The button every card, tile, segment, pill and link of the panel is made of. It is Qt's own button,
// so a screen reader finds a button with its name, hint and state, and the keyboard reaches it with
// Tab; Space and Return press it once. It draws itself, with no stock frame, and its focus ring is
// drawn by the window's ring layer only while the keyboard is in use.

#include <QAbstractButton>
#include <functional>

#include "ui/kit_context.h"
#include "ui/panel_style.h"
#include "ui/rings.h"

namespace pelm {

// Return and Enter press a focused button once, as Space does; a held key does not repeat it. Returns
// whether the key was one of them.
bool clickOnReturn(QAbstractButton& button, QKeyEvent* event);

class KitButton : public QAbstractButton, public RingShape {
    Q_OBJECT
  public:
    explicit KitButton(const KitContext& kit, QWidget* parent = nullptr);

    // What a press does (a click, Space or Return).
    void setAction(std::function<void()> action);
    // The current choice: read as a checked button by screen readers. It follows the model, never a
    // click.
    void setChosen(bool chosen);
    bool isChosen() const { return isChecked(); }

    const KitContext& kit() const { return kit_; }
    double px(double points) const { return kit_.px(points); }
    bool isHovered() const { return hovered_; }

    Ring focusRing() const override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override {}
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The rounded shape a click must land in, and that the ring follows.
    virtual QRectF shapeRect() const { return QRectF(rect()); }
    virtual double shapeRadius() const { return px(6); }
    bool hitButton(const QPoint& position) const override;
    // The colours of the mode now.
    const PanelColours& colours() const { return PanelStyle::shared().colours(); }
    // Ring geometry in points: how far outside the shape it lies, its line and its strength.
    struct RingLook {
        double outset = 3;
        double width = 2;
        double opacity = 0.55;
    };
    virtual RingLook ringLook() const { return {}; }

  private:
    KitContext kit_;
    bool hovered_ = false;
};

}  // namespace pelm
