#pragma once

// A connection of our own to the X display for the desktop services (global keys, the window list), with
// its events handed to whoever listens, on the main thread.

#include <xcb/xcb.h>

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;

namespace pelm::linux_desktop {

class XClient : public QObject {
    Q_OBJECT
  public:
    // The shared connection; nothing without a display.
    static XClient* shared();
    // A connection to DISPLAY; check `valid()`.
    XClient();
    ~XClient() override;

    bool valid() const { return connection_ != nullptr; }
    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(const char* name);

    using Handler = std::function<void(const xcb_generic_event_t&)>;
    int addHandler(Handler handler);
    void removeHandler(int id);
    // Adds to the events the root window sends to this connection.
    void listenToRoot(std::uint32_t eventMask);

    // Properties of windows, read with one round trip each.
    std::vector<std::uint32_t> cardinals(xcb_window_t window, const char* property, xcb_atom_t type);
    QByteArray bytes(xcb_window_t window, const char* property, xcb_atom_t type);

    // Hands out what has arrived.
    void dispatch();

  private:
    void dispatchQueued();
    void hand(xcb_generic_event_t* event);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint32_t rootMask_ = 0;
    std::map<QString, xcb_atom_t> atoms_;
    std::map<int, Handler> handlers_;
    int nextHandler_ = 1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace pelm::linux_desktop
