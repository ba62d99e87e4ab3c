#pragma once

// Turns the Qt pointer events of a floating window into the program's PointerEvents: in the points of the
// whole window the program sees, y upward, with the buttons, the held keys and the click count.

#include <QPointF>
#include <Qt>
#include <functional>
#include <optional>

#include "platform/click_counter.h"
#include "platform/pointer_event.h"

class QEvent;
class QMouseEvent;

namespace pelm::linux_desktop {

class FloatingSurface;

class PointerTranslator {
  public:
    PointerTranslator(const FloatingSurface& surface, std::function<void(const PointerEvent&)> deliver);

    // Every event of the window's handle comes here; the pointer's own are told on.
    void heard(const QEvent& event);
    // The pointer left the window, though the display did not say so.
    void left();

  private:
    // A press whose held keys are not known yet goes on once they are, or at the first drag step past the
    // desktop's drag distance, or at the release, whichever comes first: with the keys known by then.
    struct HeldPress {
        PointerButton button;
        QPointF local, global;
    };
    bool pressMayGo(const QMouseEvent& move);
    void sendHeldPress(Qt::KeyboardModifiers keys);
    void send(PointerPhase phase, PointerButton button, QPointF local, QPointF global,
              Qt::KeyboardModifiers keys, int count);

    const FloatingSurface& surface_;
    const std::function<void(const PointerEvent&)> deliver_;
    ClickCounter clicks_;
    int lastCount_ = 0;
    std::optional<HeldPress> heldPress_;
};

}  // namespace pelm::linux_desktop
