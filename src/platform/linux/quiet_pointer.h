#pragma once

// Mutter under Wayland tells Xwayland nothing when the pointer goes from an X window to a native one
// (measured: no leave event, and the pointer's place stays where it was last seen over us). A pointer that
// has been quiet over a window for a while, with no button held, may have gone: the window hears it leave,
// and hears it again as soon as it moves. A window that stays up under a still pointer guesses so only when
// the pointer's last step would have carried it out.

#include <QPointF>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/linux/desktop_session.h"

class QEvent;
class QObject;
class QWidget;

namespace pelm::linux_desktop {

class QuietPointerGuess {
  public:
    // How long the pointer may lie still over a window, with no button held, before it counts as gone.
    // Silence is all there is to go by, since mutter never says that the pointer left; a pointer that was
    // only resting is heard again at its next move.
    static constexpr Seconds kQuietTime = 1.5;
    // Two places the pointer was seen this far apart in time make a step; a pointer that comes back after
    // a while comes from anywhere.
    static constexpr Seconds kStepTime = 0.1;

    // Only GNOME's Wayland session keeps the pointer's leaving to itself; elsewhere the display says it.
    static bool neededOn(const DesktopSession& session);

    // What the guess reads of the display and the window when it hears an event and when the pointer
    // falls quiet.
    class Sight {
      public:
        // The display's own: the pointer as Qt has it, and `window`'s place and handle.
        static std::unique_ptr<Sight> of(const QWidget& window);
        virtual ~Sight() = default;
        // The window's handle, as the process-wide pointer watch knows it.
        virtual QObject* handle() const = 0;
        virtual bool buttonHeld() const = 0;
        // Where the pointer is, in Qt's points on the screen.
        virtual QPointF pointer() const = 0;
        // Where the window stands, in Qt's points on the screen.
        virtual QRect window() const = 0;
    };

    // Guesses for the window that `sight` looks at, where `session` needs it: once the pointer counts as
    // gone the process-wide pointer watch forgets it over the window, and `gone` tells the window.
    QuietPointerGuess(const DesktopSession& session, std::unique_ptr<Sight> sight,
                      std::function<void()> gone);

    void setRule(FloatingWindow::QuietPointer rule) { rule_ = rule; }
    // Every event of the window's handle comes here; the guess keeps what tells of the pointer.
    void heard(const QEvent& event);

  private:
    void wentQuiet();

    const bool needed_;
    const std::unique_ptr<Sight> sight_;
    const std::function<void()> gone_;
    FloatingWindow::QuietPointer rule_ = FloatingWindow::QuietPointer::left;
    // Where the pointer was last seen over the window, in Qt's points, when, and its last step there.
    QPointF lastSeen_, lastStep_;
    std::optional<Seconds> lastSeenAt_;
    WorkItem quiet_;
};

}  // namespace pelm::linux_desktop
