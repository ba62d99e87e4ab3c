/*
 * Reports button presses anywhere on the display, using XInput 2 raw events selected on the root
 * window. Each watch subscribes to the shared X11Connection, filters the events for raw presses,
 * asks the display where the pointer is and calls onClick. The watches share one selection,
 * counted in watches_.
 */
#include <xcb/xinput.h>

#include "platform/linux/x11_connection.h"
#include "platform/native_pixels.h"
#include "platform/pointer.h"
#include "platform/screens.h"

namespace pelm {
namespace {

using linux_desktop::X11Connection;
using linux_desktop::XcbReply;

// Raw button events of every device, selected on the root only while some watch lives.
class X11RawClickWatch final : public RawClickWatch {
  public:
    explicit X11RawClickWatch(X11Connection& x) : x_(x) {
        subscription_ = x_.subscribe([this](const xcb_generic_event_t& event) { handle(event); }, nullptr);
        // The selection belongs to the connection, not to a watch, so only the first watch sets it
        // and only the last one gone clears it.
        if (watches_++ == 0) select(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
    }
    ~X11RawClickWatch() override {
        x_.unsubscribe(subscription_);
        if (--watches_ == 0) select(0);
    }

  private:
    void select(std::uint32_t mask) {
        // The request expects the mask words directly behind the head, whose second value, 1, is
        // the number of 32-bit words that follow.
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } events{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
        xcb_input_xi_select_events(x_.get(), x_.root(), 1, &events.head);
        x_.flush();
    }

    void handle(const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_GE_GENERIC) return;
        const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
        // Extensions share the one generic event code, so the event type means something only once
        // the opcode has matched.
        if (generic.extension != x_.inputOpcode() || generic.event_type != XCB_INPUT_RAW_BUTTON_PRESS) return;
        const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
        // Buttons 4 to 7 are the wheel's turns, not clicks.
        const PointerButton button = raw.detail == 1   ? PointerButton::left
                                     : raw.detail == 2 ? PointerButton::middle
                                     : raw.detail == 3 ? PointerButton::right
                                                       : PointerButton::none;
        // Detail 3 goes on as a right click, while 5 or 8 becomes none and stops here, before the
        // cost of a round trip.
        if (button == PointerButton::none || !onClick) return;
        // A raw event carries no position: the pointer has not moved since the press was read.
        XcbReply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(x_.get(), xcb_query_pointer(x_.get(), x_.root()), nullptr));
        if (!pointer) return;
        const QPointF qt = NativePixels::current().toQt(QPointF(pointer->root_x, pointer->root_y));
        onClick(button, Screens::fromQt(qt));
    }

    X11Connection& x_;
    int subscription_ = 0;
    static inline int watches_ = 0;
};

}  // namespace

std::unique_ptr<RawClickWatch> RawClickWatch::make() {
    X11Connection* x = X11Connection::shared();
    // Callers get null when there is no X connection or no XInput 2, and have to do without raw
    // clicks.
    if (!x || x->inputOpcode() == 0) return nullptr;
    return std::make_unique<X11RawClickWatch>(*x);
}

}  // namespace pelm
