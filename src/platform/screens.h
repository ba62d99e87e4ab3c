#pragma once

// The screens, in points with y upward from the bottom-left of the primary screen (the first one).

#include <QPointF>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace pelm {

struct ScreenInfo {
    Rect frame;
    Rect visibleFrame;  // the work area: without the top bar and the bottom panel
    double devicePixelRatio = 1;
    // The bottom panel (our Dock) where its strut tells how far it reaches along the edge.
    std::optional<Rect> bottomPanel;
};

class Screens {
  public:
    // Every screen, the primary one first; empty without a display.
    static std::vector<ScreenInfo> all();
    // The primary screen's frame size alone, quickly: nothing is asked of the desktop. None without one.
    static std::optional<Size> primarySize();
    // The height of the primary screen, 900 when there is none.

    // The first screen whose frame holds the point, else the first screen; none without screens.
    static const ScreenInfo* containing(Point point, const std::vector<ScreenInfo>& screens);

    // Between Qt's global coordinates (y down) and ours.
    static Rect fromQt(const QRect& rect);
    static QRect toQt(const Rect& rect);
    static Point fromQt(const QPointF& point);
    static QPointF toQt(Point point);

    // How light what the screen shows in an area is on average, from 0 (black) to 1 (white); nothing
    // where the screen cannot be read.
    static std::optional<double> lightnessOf(const Rect& area);
};

// Tells when a screen comes, goes or changes, or a work area changes: a panel appears, moves or gives up
// its room. A burst of changes comes as one call, on the main thread.
class ScreenWatch {
  public:
    static std::unique_ptr<ScreenWatch> make();
    virtual ~ScreenWatch() = default;

    std::function<void()> onChange;
};

}  // namespace pelm
