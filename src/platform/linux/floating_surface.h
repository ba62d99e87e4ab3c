#pragma once

// The top-level widget of a floating window: it paints through the callback and lays the hosted content
// over itself. Where the window is cut down to a part of itself, the widget is that part; where the
// compositor does not fade the window, the widget fades its own pixels.

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

class QPainter;

namespace pelm::linux_desktop {

// The edges of a whole window that a part of it cuts through.
struct CutEdges {
    bool left = false, right = false, top = false, bottom = false;
    bool any() const { return left || right || top || bottom; }
    friend bool operator==(const CutEdges&, const CutEdges&) = default;
};

class FloatingSurface final : public QWidget {
  public:
    FloatingSurface();

    std::function<void(QPainter&)> paint;
    QWidget* content = nullptr;
    // Where the widget stands in the window that the program sees, when it is cut down to a part of it.
    QPoint offset;
    QSize wholeSize;
    // Where the compositor does not fade the window itself, it is faded in its own pixels.
    double paintedAlpha = 1;
    // Each new picture of the window, once it has gone to the display.
    std::function<void()> onPicture;

    void placeContent();
    // Which edges of the whole window this part of it cuts through.
    CutEdges cutEdges() const;
    // The hosted widget gets an effect while it must be faded or feathered, and none otherwise.
    void updateLook();

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { placeContent(); }
    bool event(QEvent* event) override;
};

}  // namespace pelm::linux_desktop
