#pragma once

// The credit caption under the light: "Pelmlight" over "Made by Brindle Works", shown once a run. A click
// on either line opens the maker's site, a right-click (or Control-click) the settings panel. It fades
// away by itself and stays while the pointer rests on a line.

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/geometry.h"

namespace pelm {

class FloatingWindow;
class WindowFade;
struct PointerEvent;
struct ScreenInfo;

// The caption's two lines, laid out in a view of the caption's size (y upward).
struct CaptionView {
    static Size contentSize();
    explicit CaptionView(double width);

    Rect line1Rect;  // the name
    Rect line2Rect;  // the maker
    bool isHovering = false;

    // On a line: inside either, each grown by 2 points sideways and 1 point up and down.
    bool hit(Point point) const;
    QImage picture(Size size, bool dark, double scale) const;
};

class CaptionPanel : public QObject {
    Q_OBJECT
  public:
    CaptionPanel(std::function<void()> onClick, std::function<void()> onRightClick,
                 std::function<void()> onClosed);
    ~CaptionPanel() override;

    // Shows the caption with its top centre at the point.
    void show(Point topCentre);
    void pointerMoved();
    void scheduleFade(double seconds);
    void fadeOut();
    void close();

    bool isHovering() const { return isHovering_; }
    bool isClosing() const { return isClosing_; }
    FloatingWindow& window() { return *window_; }
    const CaptionView& view() const { return view_; }

    static Point origin(Point topCentre, Size size, const std::vector<ScreenInfo>& screens);

  private:
    void pointer(const PointerEvent& event);
    void redraw();

    CaptionView view_;
    std::unique_ptr<FloatingWindow> window_;
    std::unique_ptr<WindowFade> fade_;
    WorkItem fadeWork_;
    bool isHovering_ = false;
    bool isClosing_ = false;
    std::function<void()> onClick_;
    std::function<void()> onRightClick_;
    std::function<void()> onClosed_;
    QImage picture_;
};

}  // namespace pelm
