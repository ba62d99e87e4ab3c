#pragma once

// The small slider of a settings row: a thin track, accent up to a white knob. It is Qt's slider, so the
// arrow keys, Page Up and Down, Home and End move it and a screen reader finds a slider; the value it
// reads is the page's text ("75 percent"). Values are real numbers; the track counts in hundredths.

#include <QSlider>
#include <functional>

#include "ui/kit_context.h"
#include "ui/rings.h"

namespace pelm {

class PanelSlider : public QSlider, public RingShape {
    Q_OBJECT
  public:
    PanelSlider(const KitContext& kit, double minimum, double maximum, QWidget* parent = nullptr);

    double number() const;
    // Moves the knob without telling the action: what the model accepted.
    void setNumber(double value);
    // Called with each value the user moves it to.
    void setAction(std::function<void(double)> action);
    // How far a key moves it.
    void setKeyStep(double step);
    void setValueText(QString text);
    const QString& valueText() const { return valueText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    Ring focusRing() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRectF knobRect() const;
    double valueAt(double x) const;
    KitContext kit_;
    QString valueText_;
    bool fromModel_ = false;
};

}  // namespace pelm
