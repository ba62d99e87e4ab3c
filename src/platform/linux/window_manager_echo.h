#pragma once

// Under Wayland the compositor hands the keyboard to an X window of ours only when it hears the X focus
// move there, and it hears that only once it has seen the window map (measured on GNOME under load: a panel
// that asked sooner had the X focus, and the keys went on to the window beneath), and only for a focus
// change made after its own last one (measured: a window mapped long before that asked for the keyboard got
// the X focus and no keys). The window manager takes the display's events in order, so once it has
// answered a request sent after the map, it has seen the map: the request asks it for the frame extents of
// a window of our own that is never shown.

#include <xcb/xcb.h>

#include <QObject>
#include <functional>

namespace pelm::linux_desktop {

class WindowManagerEcho {
  public:
    WindowManagerEcho() = default;
    WindowManagerEcho(const WindowManagerEcho&) = delete;
    WindowManagerEcho& operator=(const WindowManagerEcho&) = delete;
    ~WindowManagerEcho();

    // Runs `then` once the window manager has handled all that Qt's connection and ours asked for so far,
    // or after a second where it does not answer. A newer request replaces the work of an older one.
    void then(QObject& owner, std::function<void()> work);

  private:
    void answered();

    xcb_window_t marker_ = 0;
    int subscription_ = 0;
    int asked_ = 0;
    std::function<void()> pending_;
};

}  // namespace pelm::linux_desktop
