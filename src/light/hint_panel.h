#pragma once

// The hint beside the light: a hand-drawn arrow at the pull handle and the handwritten words "Give it a
// pelm.", with an optional smaller second line. It never takes clicks, shows once, and once dismissed
// never comes back.

#include <QImage>
#include <QObject>
#include <memory>
#include <optional>

#include "platform/geometry.h"

namespace pelm {

class FloatingWindow;
class WindowFade;
struct ScreenInfo;

class HintPanel : public QObject {
    Q_OBJECT
  public:
    static constexpr Size size{190, 118};

    HintPanel();
    ~HintPanel() override;

    // Puts the hint beside a point on the screens (the tip of the pull handle); again whenever the light
    // moves.
    void place(Point anchor);
    // Brings the hint in after the delay, once; nothing once dismissed.
    void show(double delaySeconds);
    // Takes the hint away, once.
    void dismiss();
    // While another window of ours lies over it, the hint steps out of sight; it comes back once that
    // window has gone.
    void setCovered(bool covered);

    bool shown() const { return shown_; }
    bool dismissed() const { return dismissed_; }
    bool mirrored() const { return mirrored_; }
    bool covered() const { return covered_; }
    const std::optional<QString>& subline() const { return subline_; }
    void setSubline(std::optional<QString> subline);
    FloatingWindow& window() { return *window_; }

    // Where the hint's window goes for an anchor, and whether it is drawn mirrored.
    struct Placement {
        Point origin;
        bool mirrored = false;
    };
    static Placement placement(Point anchor, const std::vector<ScreenInfo>& screens);

    // The hint as drawn, at a scale of pixels a point.
    static QImage picture(bool mirrored, const std::optional<QString>& subline, bool dark, double scale);

  private:
    void redraw();
    // Brings the hint in; nothing while covered or once dismissed.
    void reveal();

    std::unique_ptr<FloatingWindow> window_;
    std::unique_ptr<WindowFade> fade_;
    bool shown_ = false;
    bool dismissed_ = false;
    // The delay of `show` has run out.
    bool due_ = false;
    bool covered_ = false;
    bool mirrored_ = false;
    std::optional<QString> subline_;
    QImage picture_;
};

}  // namespace pelm
