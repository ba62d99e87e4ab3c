#pragma once

// Between the display's own pixels and Qt's device-independent coordinates (both y downward). Qt keeps
// each screen's top-left corner where the display has it and scales the rest of the screen by its device
// pixel ratio, so a pixel maps through the screen it lies on.

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <vector>

namespace pelm {

struct ScreenScale {
    QRect geometry;  // Qt's
    double ratio = 1;

    QRect nativeGeometry() const;
};

class NativePixels {
  public:
    explicit NativePixels(std::vector<ScreenScale> screens) : screens_(std::move(screens)) {}
    // The screens as Qt has them now; none without a display.
    static NativePixels current();

    QPointF toQt(QPointF native) const;
    QRectF toQt(const QRect& native) const;
    QPoint toNative(QPointF qt) const;
    QRect toNative(const QRectF& qt) const;

  private:
    // The screen that holds the point, else the nearest one; null without screens.
    const ScreenScale* nativeScreenAt(QPointF native) const;
    const ScreenScale* screenAt(QPointF qt) const;
    std::vector<ScreenScale> screens_;
};

}  // namespace pelm
