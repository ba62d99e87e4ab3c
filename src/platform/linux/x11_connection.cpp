/*
 * Opens one extra xcb connection to the display and hands the events that arrive on it to
 * subscribers. Socket activity, or a queued call posted after a reply was read, leads into
 * readEvents, which empties xcb's queue, passes each event to the handlers and then runs their
 * afterEvents. Atom and property reads block for their reply and post that queued call themselves.
 * The members are shared without locks, so calls belong on the thread that runs the application's
 * loop.
 */
#include "platform/linux/x11_connection.h"

#include <xcb/xinput.h>

#include <qguiapplication_platform.h>
#include <QGuiApplication>
#include <QMetaObject>

namespace pelm::linux_desktop {

X11Connection* X11Connection::shared() {
    // Runs once and keeps its result, null included: a first call made before the QGuiApplication
    // exists leaves this null for the rest of the run.
    static X11Connection* connection = []() -> X11Connection* {
        if (!qtConnection()) return nullptr;
        int screenNumber = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
        // xcb_connect hands back an object even when it fails, and that object still has to be
        // released with xcb_disconnect.
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return nullptr;
        }
        auto iterator = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Steps to the screen the display name asks for: with DISPLAY set to ":0.1", screenNumber
        // is 1 and the iterator advances once. rem reaches 0 when there are fewer screens than
        // that.
        for (int i = 0; i < screenNumber && iterator.rem > 0; ++i) xcb_screen_next(&iterator);
        if (iterator.rem == 0) {
            xcb_disconnect(c);
            return nullptr;
        }
        // Lives as long as the application; Qt's own objects may still call on it while they are torn down.
        auto* made = new X11Connection(c, iterator.data);
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return connection;
}

xcb_connection_t* X11Connection::qtConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_screen_t* screen)
    : connection_(connection),
      root_(screen->root),
      displaySize_(screen->width_in_pixels, screen->height_in_pixels) {
    // Panels and window lists announce themselves on the root; window stacking shows in its substructure.
    const std::uint32_t mask =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);

    const auto* input = xcb_get_extension_data(connection_, &xcb_input_id);
    if (input && input->present) {
        // A client has to announce its XInput version before it uses version 2 requests. Without a
        // reply of 2 or higher inputOpcode_ stays 0, which callers read as no XInput 2.
        XcbReply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
            connection_, xcb_input_xi_query_version(connection_, 2, 0), nullptr));
        if (version && version->major_version >= 2) inputOpcode_ = input->major_opcode;
    }
    xcb_flush(connection_);

    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
}

X11Connection::~X11Connection() {
    // The notifier watches the connection's file descriptor, which xcb_disconnect closes, so it
    // has to go first.
    notifier_.reset();
    xcb_disconnect(connection_);
}

// The first request for a name costs a round trip and creates the atom if the display lacks it;
// later ones come from atoms_. A failed request is remembered as XCB_ATOM_NONE as well.
xcb_atom_t X11Connection::atom(const std::string& name) {
    auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    atoms_.emplace(name, value);
    eventsMayWait();
    return value;
}

std::vector<std::uint32_t> X11Connection::numbers(xcb_window_t window, xcb_atom_t property) {
    std::vector<std::uint32_t> values;
    // Long enough for any list of windows or struts a desktop keeps.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 16384),
        nullptr));
    eventsMayWait();
    // A missing property comes back with format 0, so it ends here like one of another width.
    if (!reply || reply->format != 32) return values;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values. The 16384 in the request counts 4-byte
    // units, so at most 16384 values are read.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    values.assign(data, data + count);
    return values;
}

QByteArray X11Connection::bytes(xcb_window_t window, xcb_atom_t property) {
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    eventsMayWait();
    // Only 8-bit properties pass. The request's 4096 counts 4-byte units, so anything beyond 16384
    // bytes is cut off.
    if (!reply || reply->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

int X11Connection::subscribe(std::function<void(const xcb_generic_event_t&)> handler,
                             std::function<void()> afterEvents) {
    const int id = nextId_++;
    subscribers_.emplace(id, Subscriber{std::move(handler), std::move(afterEvents)});
    return id;
}

void X11Connection::unsubscribe(int id) {
    subscribers_.erase(id);
}

void X11Connection::eventsMayWait() {
    // One posted call serves any number of reads made before it runs. While readEvents is running
    // none is needed, since its loop polls again before it ends.
    if (drainPosted_ || reading_) return;
    drainPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this] { readEvents(); }, Qt::QueuedConnection);
}

// Ids only grow and the map is sorted, so subscribers are called in the order they subscribed. One
// added during the round is first called in the next. The copy keeps a running function alive
// after its entry is erased.
void X11Connection::forEachSubscriber(const std::function<void(const Subscriber&)>& call) {
    // By id and on a copy: a subscriber may drop its own subscription, or another's, while it is called.
    std::vector<int> ids;
    for (const auto& [id, subscriber] : subscribers_) ids.push_back(id);
    for (int id : ids) {
        auto found = subscribers_.find(id);
        if (found == subscribers_.end()) continue;
        const Subscriber copy = found->second;
        call(copy);
    }
}

void X11Connection::readEvents() {
    // Cleared before the early return below: left set, it would make eventsMayWait post nothing
    // until some later read.
    drainPosted_ = false;
    // A handler that runs a nested event loop can lead back here; the outer loop then picks up
    // whatever is still queued.
    if (reading_) return;
    reading_ = true;
    // The handlers themselves read replies, which may queue further events: go on until none are left.
    for (;;) {
        bool any = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            any = true;
            // The top bit marks events sent by other clients and is masked off. Substructure
            // events report child windows too, hence the comparison with the root.
            if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
                const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
                if (configure->window == root_) displaySize_ = QSize(configure->width, configure->height);
            }
            forEachSubscriber([event](const Subscriber& s) {
                if (s.handler) s.handler(*event);
            });
            // The event belongs to this loop: a handler that needs it after returning has to copy
            // it.
            std::free(event);
        }
        if (!any) break;
        forEachSubscriber([](const Subscriber& s) {
            if (s.afterEvents) s.afterEvents();
        });
    }
    reading_ = false;
    // A broken connection leaves its socket readable, so an enabled notifier would fire without
    // end.
    if (xcb_connection_has_error(connection_)) notifier_->setEnabled(false);
}

}  // namespace pelm::linux_desktop
