#pragma once

// Focus and tour rings. A ring lies outside its control, over the neighbours, so it cannot be drawn by
// the control itself (a widget paints only inside its own rectangle): one transparent layer on top of
// the window draws the ring of the focused control, while the keyboard is in use, and every tour ring
// that is on.

#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QWidget>
#include <optional>

#include "ui/kit_context.h"

namespace pelm {

struct Ring {
    QRectF rect;  // the ring's outer edge, in the control's logical pixels
    double radius = 0;
    double width = 0;
    double opacity = 0;
    // Where the ring may show, in the same coordinates: the view of a scrolling part that shows its
    // control only in part. None: anywhere.
    std::optional<QRectF> clip;
};

// A control that draws a focus ring of its own shape.
class RingShape {
  public:
    virtual ~RingShape() = default;
    virtual Ring focusRing() const = 0;
};

// The ring around a rounded rectangle of `rect` with corner `radius`: `outset` outside it, in points.
Ring ringAround(const QRectF& rect, double radius, double outset, double width, double opacity, double scale);

class RingLayer : public QWidget {
    Q_OBJECT
  public:
    // Lays the layer over `top` (it follows its size and stays above its other children).
    static RingLayer* install(QWidget* top, const KitContext& kit);
    // The layer of the window `widget` is in, if there is one.
    static RingLayer* of(const QWidget* widget);

    // A tour ring round `target` while `on` reads true: `cornerRadius` + 3 points, 3 points outside it.
    static void highlight(QWidget* target, Watch<bool> on, double cornerRadius);

    // The rings that show now, in the layer's coordinates (for tests and pictures).
    std::vector<Ring> visibleRings() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    RingLayer(QWidget* top, const KitContext& kit);
    void follow(QWidget* target);
    void focusMoved(QWidget* now);

    KitContext kit_;
    QPointer<QWidget> focused_;
    QSet<QObject*> followed_;
};

}  // namespace pelm
