#pragma once

// The note after an update: a small accent pill that reads "New update", with a sparkle before the text
// and a small arrow on top pointing up at the tray icon. It shows for a few seconds and fades away. Clicks
// pass through it, it never takes the keyboard, and screen readers hear "Pelmlight was updated".

#include <QObject>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/geometry.h"

namespace pelm {

class FloatingWindow;
class WindowFade;
struct ScreenInfo;

// The arrow over the pill, both in the accent colour, at their natural size.
class UpdateNoteView final : public QWidget {
  public:
    explicit UpdateNoteView(QWidget* parent = nullptr);

    // The size the note takes: the pill round its text, the arrow above, a little room for the shadow.
    static Size fittingSize();
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class UpdateNotePanel final : public QObject {
  public:
    // Made hidden and clear; nothing shows until show().
    UpdateNotePanel();
    ~UpdateNotePanel() override;

    // Shows the note under `target` (in screen points), fades it in, announces it, and fades it out
    // `seconds` later. A second show moves and announces the note again; the first fade-out still comes
    // at its own time.
    void show(const Rect& target, Seconds seconds);

    // Where a note of `size` goes under `target`: centred, its top 4 points below the target, kept 6
    // points inside the first screen that the target touches (else the first screen), on whole points.
    static Point origin(Size size, const Rect& target, const std::vector<ScreenInfo>& screens);

    FloatingWindow& window() { return *window_; }

  private:
    std::unique_ptr<FloatingWindow> window_;
    std::unique_ptr<WindowFade> fade_;
};

}  // namespace pelm
