#pragma once

// Under Wayland, Xwayland knows which keys are held only while one of its windows has the keyboard
// (measured on GNOME Shell 43 and KWin 5.27: with a native window typing, an Alt-drag on the light carried
// no Alt, and asking for the keyboard with the light's own window gave the X focus but no keys). For the
// length of a gesture on one of our windows a window of our own that shows nothing borrows the keyboard;
// the compositor's keyboard enter brings the held keys with it (within a few milliseconds, measured), and
// when the window goes the compositor gives the keyboard back to the window that had it.

#include <xcb/xcb.h>

#include <QObject>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/linux/window_manager_echo.h"

namespace pelm::linux_desktop {

class GestureKeyboard final : public QObject {
  public:
    // Null where the keys held with a press are always known: sessions that are not Wayland's.
    static GestureKeyboard* shared();
    ~GestureKeyboard() override;

    // No window of ours has the keyboard, nor is it borrowed: the keys held with a press are not known.
    bool keysUnknown() const;
    // A press on one of our windows, at the display's time `time`: unless a window of ours has the
    // keyboard, it is borrowed until the gesture ends (kept when it is borrowed already).
    void borrow(std::uint32_t time);
    // The gesture ended. The keyboard goes back at once, or, while modifier keys are held (an Alt-click
    // may be the first of a double-click), once they are let go or a double-click's time has passed.
    void gestureEnded(bool modifiersHeld);
    // A window of ours asks for the keyboard (the settings, which a Ctrl-click opens): the borrowing window
    // stays until ours has given the keyboard back.
    void handOver();
    // The window the desktop names active: the one the keyboard was borrowed from while it is borrowed.
    xcb_window_t activeWindow(xcb_window_t named) const {
        return state_ != State::idle && named == window_ ? lender_ : named;
    }

  private:
    enum class State { idle, mapping, lent, lingering, handingOver };
    GestureKeyboard();
    void mapped();
    void event(const xcb_generic_event_t& event);
    void giveBack();
    bool modifierHeld();

    State state_ = State::idle;
    xcb_window_t window_ = 0;
    int subscription_ = 0;
    std::uint32_t time_ = 0;
    xcb_window_t lender_ = 0;
    // KWin gives the keyboard only to the windows it manages, when asked as a pager asks; mutter to a
    // window that takes the X focus.
    const bool managed_;
    std::vector<xcb_keycode_t> modifierKeys_;
    WorkItem linger_;
    WindowManagerEcho echo_;
};

}  // namespace pelm::linux_desktop
