#include "platform/linux/gesture_keyboard.h"

#include <xcb/shape.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "platform/linux/desktop_session.h"
#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {
namespace {

// A depth-32 visual, so that the window shows nothing where a compositor puts it on the screen.
xcb_visualtype_t* clearVisual(xcb_screen_t* screen, std::uint8_t& depth) {
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != 32) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                depth = 32;
                return v.data;
            }
        }
    }
    return nullptr;
}

constexpr std::uint16_t heldModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

}  // namespace

GestureKeyboard* GestureKeyboard::shared() {
    static GestureKeyboard* keyboard = [] {
        if (!DesktopSession::current().isWayland() || !X11Connection::shared())
            return (GestureKeyboard*)nullptr;
        return new GestureKeyboard;
    }();
    return keyboard;
}

GestureKeyboard::GestureKeyboard() : managed_(DesktopSession::current().kind == DesktopKind::plasma) {
    X11Connection& x = *X11Connection::shared();
    xcb_connection_t* c = x.get();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::uint8_t depth = XCB_COPY_FROM_PARENT;
    xcb_visualid_t visual = screen->root_visual;
    std::uint32_t mask =
        XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
    std::vector<std::uint32_t> values{
        0, 0, managed_ ? 0u : 1u,
        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    if (xcb_visualtype_t* clear = clearVisual(screen, depth)) {
        visual = clear->visual_id;
        const xcb_colormap_t colormap = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, visual);
        mask |= XCB_CW_COLORMAP;
        values.push_back(colormap);
    }
    window_ = xcb_generate_id(c);
    // Off the screen where the compositor leaves it there; it never takes the pointer.
    xcb_create_window(c, depth, window_, screen->root, -5, -5, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                      mask, values.data());
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window_, 0, 0,
                         0, nullptr);
    if (managed_) {
        // Out of the task bar and the pager, without a frame.
        const xcb_atom_t states[] = {x.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                     x.atom("_NET_WM_STATE_SKIP_PAGER")};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2,
                            states);
        const std::uint32_t motif[] = {2, 0, 0, 0, 0};
        const xcb_atom_t hints = x.atom("_MOTIF_WM_HINTS");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, hints, hints, 32, 5, motif);
        const std::uint32_t input[] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                            input);
    }
    XcbReply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (map) {
        const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
        const int count = xcb_get_modifier_mapping_keycodes_length(map.get());
        for (int i = 0; i < count; ++i) {
            if (keys[i] != 0) modifierKeys_.push_back(keys[i]);
        }
    }
    subscription_ = x.subscribe([this](const xcb_generic_event_t& e) { event(e); }, {});
    x.flush();
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (state_ != State::handingOver) return;
        // A compositor that sees the borrowing window go while ours has the keyboard gives the keyboard to
        // another program's window a moment later, or none once ours is gone (measured under load on both).
        // So it goes once ours has given the keyboard back: the compositor passes over it then (mutter, as
        // over every window past the window manager), or gives the keyboard on when it goes (KWin).
        if (window) {
            linger_.cancel();
        } else {
            giveBack();
        }
    });
}

GestureKeyboard::~GestureKeyboard() {
    X11Connection* x = X11Connection::shared();
    if (!x) return;
    x->unsubscribe(subscription_);
    xcb_destroy_window(x->get(), window_);
    x->flush();
}

bool GestureKeyboard::keysUnknown() const {
    return state_ == State::idle && QGuiApplication::focusWindow() == nullptr;
}

void GestureKeyboard::borrow(std::uint32_t time) {
    // Nothing to borrow while a window of ours has the keyboard: the keys held are known.
    if (state_ == State::handingOver || (state_ == State::idle && !keysUnknown())) return;
    linger_.cancel();
    if (state_ == State::lingering) state_ = State::lent;
    if (state_ != State::idle) return;
    state_ = State::mapping;
    time_ = time;
    X11Connection& x = *X11Connection::shared();
    const auto active = x.numbers(x.root(), x.atom("_NET_ACTIVE_WINDOW"));
    lender_ = active.empty() ? 0 : active.front();
    xcb_map_window(x.get(), window_);
    x.flush();
}

void GestureKeyboard::mapped() {
    if (state_ != State::mapping) return;
    state_ = State::lent;
    X11Connection& x = *X11Connection::shared();
    if (managed_) {
        // Once it manages the window, the window manager makes it the active one when asked so for a press.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window_;
        message.type = x.atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 1;
        message.data.data32[1] = time_;
        xcb_send_event(x.get(), 0, x.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        x.flush();
        return;
    }
    echo_.then(*this, [this] {
        if (state_ != State::lent && state_ != State::lingering) return;
        X11Connection& display = *X11Connection::shared();
        xcb_set_input_focus(display.get(), XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        display.flush();
    });
}

void GestureKeyboard::gestureEnded(bool modifiersHeld) {
    if (state_ == State::idle || state_ == State::handingOver) return;
    if (!modifiersHeld) return giveBack();
    state_ = State::lingering;
    const Seconds interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    linger_ = Clock::shared().schedule(interval, [this] { giveBack(); });
}

void GestureKeyboard::handOver() {
    if (state_ == State::idle) return;
    state_ = State::handingOver;
    // Where our window gets no keyboard after all.
    linger_ = Clock::shared().schedule(1.0, [this] { giveBack(); });
}

void GestureKeyboard::event(const xcb_generic_event_t& e) {
    switch (e.response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t&>(e).window == window_) mapped();
            break;
        case XCB_KEY_PRESS: {
            // A key typed while the keyboard is ours belongs to the window that had it: the keyboard goes
            // back at once, so that the next one reaches it.
            const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(e);
            if (key.event == window_ && (state_ == State::lent || state_ == State::lingering) &&
                std::find(modifierKeys_.begin(), modifierKeys_.end(), key.detail) == modifierKeys_.end())
                giveBack();
            break;
        }
        case XCB_KEY_RELEASE: {
            const auto& key = reinterpret_cast<const xcb_key_release_event_t&>(e);
            if (key.event == window_ && state_ == State::lingering && !modifierHeld()) giveBack();
            break;
        }
        default:
            break;
    }
}

bool GestureKeyboard::modifierHeld() {
    X11Connection& x = *X11Connection::shared();
    XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(x.get(), xcb_query_pointer(x.get(), window_), nullptr));
    x.eventsMayWait();
    return pointer && (pointer->mask & heldModifiers) != 0;
}

void GestureKeyboard::giveBack() {
    linger_.cancel();
    if (state_ == State::idle) return;
    state_ = State::idle;
    X11Connection& x = *X11Connection::shared();
    xcb_unmap_window(x.get(), window_);
    x.flush();
}

}  // namespace pelm::linux_desktop
