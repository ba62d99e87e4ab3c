#pragma once

// Keeps our floating windows above the other programs' ordinary windows. The window manager does not
// stack windows that bypass it, so whenever it maps or restacks one of its own, ours are put back on top
// of it, in the order of their levels. Other programs' menus and tooltips, which bypass it too, stay where
// they are, above.

#include <xcb/xcb.h>

#include <QRect>
#include <cstdint>
#include <map>

#include "platform/floating_window.h"

namespace pelm::linux_desktop {

class X11Connection;

class WindowStack {
  public:
    // Null without a display.
    static WindowStack* shared();

    void add(xcb_window_t window, WindowLevel level);
    void remove(xcb_window_t window);
    void setLevel(xcb_window_t window, WindowLevel level);
    // Shown at the top of its level, or no longer shown.
    void bringFront(xcb_window_t window);
    void setShown(xcb_window_t window, bool shown);

    // Whether another program's ordinary window above this one overlaps it.
    bool covered(xcb_window_t window);

  private:
    explicit WindowStack(X11Connection& connection);
    void handle(const xcb_generic_event_t& event);
    void restack();
    // The root's children, lowest first, with what is known of them.
    struct Child {
        bool bypassesManager = false;
        bool viewable = false;
    };
    std::vector<xcb_window_t> children();
    const Child& child(xcb_window_t window);

    struct Entry {
        WindowLevel level{};
        std::uint64_t order = 0;
        bool shown = false;
    };

    X11Connection& x_;
    std::map<xcb_window_t, Entry> ours_;
    std::map<xcb_window_t, Child> known_;
    std::uint64_t nextOrder_ = 1;
    bool stale_ = false;
    // When our restacking began, and how often since: a window manager that fought back would otherwise
    // keep both busy.
    double burstStart_ = 0;
    int burstRestacks_ = 0;
};

}  // namespace pelm::linux_desktop
