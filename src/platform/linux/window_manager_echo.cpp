/*
 * Holds back one piece of work until the window manager, by setting a property on a marker window,
 * shows that it has caught up. A call stores the work, waits for the server to take in Qt's
 * requests, then asks the window manager and starts a one-second timer. Whichever of the answer
 * and the timer comes first takes the work and runs it.
 */
#include "platform/linux/window_manager_echo.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/clock.h"
#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {

WindowManagerEcho::~WindowManagerEcho() {
    X11Connection* x = X11Connection::shared();
    if (!x || marker_ == 0) return;
    x->unsubscribe(subscription_);
    xcb_destroy_window(x->get(), marker_);
    x->flush();
}

void WindowManagerEcho::then(QObject& owner, std::function<void()> work) {
    X11Connection* x = X11Connection::shared();
    if (!x) return work();
    if (marker_ == 0) {
        marker_ = xcb_generate_id(x->get());
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(x->get(), 0, marker_, x->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        const xcb_atom_t extents = x->atom("_NET_FRAME_EXTENTS");
        subscription_ = x->subscribe(
            [this, extents](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
                const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                if (change.window == marker_ && change.atom == extents) answered();
            },
            {});
    }
    pending_ = std::move(work);
    // Two connections have no order between them, so a round trip on Qt's makes the server handle
    // its requests before ours is sent.
    if (xcb_connection_t* qt = X11Connection::qtConnection()) {
        xcb_flush(qt);
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = marker_;
    message.type = x->atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(x->get(), 0, x->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    x->flush();
    // A timer left from call 1 finds the count at 2 and leaves the newer work alone.
    const int asked = ++asked_;
    Clock::shared().after(1.0, &owner, [this, asked] {
        if (asked == asked_) answered();
    });
}

void WindowManagerEcho::answered() {
    // Emptied before it runs, so a later timer finds nothing and the work may itself call then().
    if (auto work = std::exchange(pending_, nullptr)) work();
}

}  // namespace pelm::linux_desktop
