#pragma once

// The screens, in points with y upward from the bottom-left of the primary screen (the first one).

#include <QPointF>
#include <QRect>
#include <vector>

#include "platform/geometry.h"

namespace pelm {

struct ScreenInfo {
    Rect frame;
    Rect visibleFrame;  // the work area: without the top bar and the bottom panel
    double devicePixelRatio = 1;
};

class Screens {
  public:
    // Every screen, the primary one first; empty without a display.
    static std::vector<ScreenInfo> all();
    // The height of the primary screen, 900 when there is none.
    static double primaryHeight();

    // Between Qt's global coordinates (y down) and ours.
    static Rect fromQt(const QRect& rect);
    static QRect toQt(const Rect& rect);
    static Point fromQt(const QPointF& point);
};

}  // namespace pelm
