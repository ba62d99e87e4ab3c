/*
 * Turns Qt's enter, leave, move, press and release events into PointerEvents and hands them to one
 * callback. heard() picks the phase, button and click count, and send() converts positions and
 * keys for all of them. A left press may be kept back in heldPress_ while the held keys are
 * unknown; until it goes out, moves are swallowed, and it is delivered ahead of the drag or
 * release that frees it. The click count is taken at the press and reused for the drags and the
 * release that follow.
 */
#include "platform/linux/pointer_translator.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/linux/floating_surface.h"
#include "platform/linux/gesture_keyboard.h"
#include "platform/screens.h"

namespace pelm::linux_desktop {
namespace {

PointerButton buttonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return PointerButton::left;
        case Qt::RightButton:
            return PointerButton::right;
        case Qt::MiddleButton:
            return PointerButton::middle;
        // Side buttons and others are still delivered, with the button given as none.
        default:
            return PointerButton::none;
    }
}

// A move can come with several buttons down, but an event carries one: left wins over right, and
// right over middle.
PointerButton heldButton(Qt::MouseButtons buttons) {
    if (buttons & Qt::LeftButton) return PointerButton::left;
    if (buttons & Qt::RightButton) return PointerButton::right;
    if (buttons & Qt::MiddleButton) return PointerButton::middle;
    return PointerButton::none;
}

// Alt becomes option and Meta becomes command; several keys held together are joined as bits.
Modifiers modifiersOf(Qt::KeyboardModifiers keys) {
    Modifiers m;
    if (keys & Qt::ShiftModifier) m.keys |= Modifiers::shift;
    if (keys & Qt::ControlModifier) m.keys |= Modifiers::control;
    if (keys & Qt::AltModifier) m.keys |= Modifiers::option;
    if (keys & Qt::MetaModifier) m.keys |= Modifiers::command;
    return m;
}

}  // namespace

PointerTranslator::PointerTranslator(const FloatingSurface& surface,
                                     std::function<void(const PointerEvent&)> deliver)
    : surface_(surface),
      deliver_(std::move(deliver)),
      clicks_(QGuiApplication::styleHints()->mouseDoubleClickInterval(),
              QGuiApplication::styleHints()->mouseDoubleClickDistance()) {}

void PointerTranslator::heard(const QEvent& event) {
    switch (event.type()) {
        case QEvent::Enter: {
            const auto* e = static_cast<const QEnterEvent*>(&event);
            send(PointerPhase::entered, PointerButton::none, e->position(), e->globalPosition(),
                 e->modifiers(), 0);
            break;
        }
        case QEvent::Leave:
            left();
            break;
        case QEvent::MouseMove: {
            const auto* e = static_cast<const QMouseEvent*>(&event);
            const PointerButton held = heldButton(e->buttons());
            // While a press waits, a move that does not free it is dropped, so that no drag
            // arrives before its press. When pressMayGo() returns true it has already delivered
            // the press, and this move follows as the drag.
            if (heldPress_ && !pressMayGo(*e)) break;
            send(held == PointerButton::none ? PointerPhase::moved : PointerPhase::dragged, held,
                 e->position(), e->globalPosition(), e->modifiers(),
                 held == PointerButton::none ? 0 : lastCount_);
            break;
        }
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<const QMouseEvent*>(&event);
            const PointerButton button = buttonOf(e->button());
            // Counted even if the press is then held back, with the time and place of the press
            // itself, so the delay does not alter the count.
            lastCount_ = clicks_.press(button, Screens::fromQt(e->globalPosition()), e->timestamp());
            // Only a left press means something else with a key held.
            GestureKeyboard* keyboard = button == PointerButton::left ? GestureKeyboard::shared() : nullptr;
            // Asked before borrow(), so that the answer describes the moment of the press.
            const bool keysUnknown = keyboard && keyboard->keysUnknown();
            if (keyboard) keyboard->borrow(static_cast<std::uint32_t>(e->timestamp()));
            // Keys already named in the event are enough to go on, so such a press is sent at
            // once.
            if (keysUnknown && e->modifiers() == Qt::NoModifier) {
                // The keys held with it come with the borrowed keyboard: the press waits for them.
                heldPress_ = HeldPress{button, e->position(), e->globalPosition()};
                break;
            }
            send(PointerPhase::pressed, button, e->position(), e->globalPosition(), e->modifiers(),
                 lastCount_);
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* e = static_cast<const QMouseEvent*>(&event);
            // The waiting press goes first, with the keys known now; otherwise the program would
            // get a release without a press.
            if (heldPress_) sendHeldPress(e->modifiers());
            send(PointerPhase::released, buttonOf(e->button()), e->position(), e->globalPosition(),
                 e->modifiers(), lastCount_);
            GestureKeyboard* keyboard = GestureKeyboard::shared();
            // Matches the press, where the keyboard is borrowed for the left button only.
            if (keyboard && e->button() == Qt::LeftButton)
                keyboard->gestureEnded(e->modifiers() != Qt::NoModifier);
            break;
        }
        default:
            break;
    }
}

void PointerTranslator::left() {
    // There is no event to take a position or keys from when this is called from outside, so both
    // are asked of Qt.
    const QPointF global = QCursor::pos();
    send(PointerPhase::exited, PointerButton::none, surface_.mapFromGlobal(global), global,
         QGuiApplication::queryKeyboardModifiers(), 0);
}

// Decides whether the waiting press can be delivered, and delivers it if so. The caller must have
// checked heldPress_, which is read here without a test. With a drag distance of 10, a move of 6
// across and 8 down has a length of 10 and frees the press; 6 and 7 give about 9.2 and do not,
// unless a key is now known.
bool PointerTranslator::pressMayGo(const QMouseEvent& move) {
    const QPointF travel = move.globalPosition() - heldPress_->global;
    const bool dragged =
        std::hypot(travel.x(), travel.y()) >= QGuiApplication::styleHints()->startDragDistance();
    if (move.modifiers() == Qt::NoModifier && !dragged) return false;
    sendHeldPress(move.modifiers());
    return true;
}

void PointerTranslator::sendHeldPress(Qt::KeyboardModifiers keys) {
    // heldPress_ is emptied before the callback runs, so the press goes out once even if the
    // callback leads back here. The positions are those of the press, not of the event that freed
    // it.
    const HeldPress press = *std::exchange(heldPress_, std::nullopt);
    send(PointerPhase::pressed, press.button, press.local, press.global, keys, lastCount_);
}

void PointerTranslator::send(PointerPhase phase, PointerButton button, QPointF local, QPointF global,
                             Qt::KeyboardModifiers keys, int count) {
    if (!deliver_) return;
    // From the window's own points to those of the whole surface, before the height is used to
    // turn y round. With an offset of 20, a height of 300 and a local y of 30, y becomes 50 and
    // then 250.
    local += surface_.offset;
    PointerEvent e;
    e.phase = phase;
    e.button = button;
    e.location = {local.x(), surface_.wholeSize.height() - local.y()};
    e.screenLocation = Screens::fromQt(global);
    e.modifiers = modifiersOf(keys);
    e.clickCount = count;
    deliver_(e);
}

}  // namespace pelm::linux_desktop
