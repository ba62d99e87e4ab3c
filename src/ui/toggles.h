#pragma once

// On-off controls: the small switch of a settings row and the checkbox with its title. Both are Qt's
// check box underneath, so screen readers hear a check box with its state, and Space flips them; what
// they show is the model's value, which the press asks to change.

#include <QCheckBox>
#include <functional>

#include "ui/kit_context.h"
#include "ui/panel_style.h"
#include "ui/rings.h"

namespace pelm {

class KitToggle : public QCheckBox, public RingShape {
    Q_OBJECT
  public:
    KitToggle(const KitContext& kit, const QString& title, QWidget* parent = nullptr);
    // Called with the value the user asks for; the control shows it once the model has it.
    void setAction(std::function<void(bool)> action);
    void setValue(bool on);

  protected:
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    double px(double points) const { return kit_.px(points); }
    const KitContext& kit() const { return kit_; }

  private:
    KitContext kit_;
};

// The small switch: a capsule with a white knob, accent while on.
class ToggleSwitch : public KitToggle {
    Q_OBJECT
  public:
    explicit ToggleSwitch(const KitContext& kit, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    Ring focusRing() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A checkbox followed by its title.
class TickBox : public KitToggle {
    Q_OBJECT
  public:
    TickBox(const KitContext& kit, const QString& title, PanelFont font, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    Ring focusRing() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRectF boxRect() const;
    PanelFont font_;
};

}  // namespace pelm
