#pragma once

// Our own connection to the display, beside Qt's. It watches the root window and other programs' windows
// with event masks of its own, which leaves alone the masks that Qt keeps on its connection. Events are
// read as the socket brings them: nothing here wakes while the desktop is still.

#include <xcb/xcb.h>

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelm::linux_desktop {

// Frees what xcb hands back.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

class X11Connection final : public QObject {
  public:
    // Null unless the application runs on the xcb platform and the display answers.
    static X11Connection* shared();
    // Qt's own connection: requests that must follow Qt's own on its windows go through it.
    static xcb_connection_t* qtConnection();

    ~X11Connection() override;

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }
    // The whole display in pixels; it grows and shrinks with the screens.
    QSize displaySize() const { return displaySize_; }
    xcb_atom_t atom(const std::string& name);

    // A property's 32-bit values of any type; empty when it is missing.
    std::vector<std::uint32_t> numbers(xcb_window_t window, xcb_atom_t property);
    QByteArray bytes(xcb_window_t window, xcb_atom_t property);

    // Each handler sees every event; `afterEvents` runs once after each batch of them, so that a burst of
    // events leads to one look at the result.
    int subscribe(std::function<void(const xcb_generic_event_t&)> handler, std::function<void()> afterEvents);
    void unsubscribe(int id);

    // The major opcode of XInput 2, 0 when the display has none.
    std::uint8_t inputOpcode() const { return inputOpcode_; }

    // Replies read outside the event handler can bring events along into xcb's queue, where the socket no
    // longer announces them. Call after such reads: the queue is emptied on the next turn of the loop.
    void eventsMayWait();
    void flush() { xcb_flush(connection_); }

  private:
    X11Connection(xcb_connection_t* connection, xcb_screen_t* screen);
    struct Subscriber {
        std::function<void(const xcb_generic_event_t&)> handler;
        std::function<void()> afterEvents;
    };
    void readEvents();
    void forEachSubscriber(const std::function<void(const Subscriber&)>& call);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    QSize displaySize_;
    std::uint8_t inputOpcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<std::string, xcb_atom_t> atoms_;
    std::map<int, Subscriber> subscribers_;
    int nextId_ = 1;
    bool drainPosted_ = false;
    bool reading_ = false;
};

}  // namespace pelm::linux_desktop
