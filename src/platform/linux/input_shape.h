#pragma once

// Where a floating window takes the pointer, as the display is told: the window's X input shape, and, where
// the compositor forgets that shape at each new picture, the shape said again after each one.

#include <xcb/xcb.h>

#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/input_region.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/window_manager_echo.h"

class QEvent;

namespace pelm::linux_desktop {

class FloatingSurface;

// An input shape, unlike a mask, leaves the painting alone: the clear parts still show what is beneath.
// `region` counts in the points of a window `whole` big, of which the X window `window` is the part at
// `offset` (Qt's points), drawn at `ratio` pixels a point; `cornerPixel` adds the X window's top-left pixel.
void setInputShape(xcb_window_t window, const InputRegion& region, QSize whole, QPoint offset, double ratio,
                   bool cornerPixel);

// Mutter under Wayland gives a window the whole of its box again with each new picture the window
// shows, and takes its X input shape only at the next frame it draws after it has heard the shape
// change to a new one (measured on GNOME Shell 43: a click beside the cord of a light at rest went
// nowhere after the light had faded to its resting opacity; a shape said again then changed nothing
// until mutter drew a frame, and a picture of ours drawn for that came too late at times and took the
// shape away again). So after each picture of a window cut to its resting box the shape is said again,
// a pixel larger for a moment so that mutter reads it anew, and once mutter has heard it the window
// steps a pixel aside and back, which mutter draws a frame for and Qt paints nothing for. Mutter does the
// same to a resting window when another window of the program draws or goes (measured: after a pull, a
// caption that faded out once the light had come to rest left the light's whole box taking clicks, in 16
// of 62 runs under the sanitizers with three to six sessions at once), so a picture of any of them, or
// one of them going, has every resting window say its shape again.
bool picturesDropRegion(const DesktopSession& session);

class RegionAgain final : public QObject {
  public:
    // For the window that `surface` is, where `session` needs it: `resting` tells whether the window is
    // cut to its resting box now, and `say` sets its input shape, a pixel larger while `pixelMore`.
    RegionAgain(FloatingSurface& surface, const DesktopSession& session, std::function<bool()> resting,
                std::function<void()> say);
    ~RegionAgain() override;

    bool pixelMore() const { return pixelMore_; }
    // Every event of the window's handle comes here: Qt paints an exposed window at once, past its update
    // requests.
    void heard(const QEvent& event);

    // Every window at rest says its shape again: after a picture of any of them, or when one goes.
    static void everyWindowLater();

  private:
    static std::vector<RegionAgain*>& windows();
    void later();
    void sayAgain();

    FloatingSurface& surface_;
    const bool needed_;
    const std::function<bool()> resting_;
    const std::function<void()> say_;
    WindowManagerEcho echo_;
    WorkItem again_;
    bool saying_ = false, sayAgain_ = false, pixelMore_ = false;
};

}  // namespace pelm::linux_desktop
