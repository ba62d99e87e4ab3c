#include "platform/linux/x_client.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>

namespace pelm::linux_desktop {

XClient* XClient::shared() {
    static XClient* client = [] {
        auto* made = new XClient();
        if (!made->valid()) {
            delete made;
            return static_cast<XClient*>(nullptr);
        }
        return made;
    }();
    return client;
}

XClient::XClient() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    root_ = it.data->root;
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &XClient::dispatch);
    // Replies read while waiting can bring events along that the socket no longer announces.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(
            QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr)) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { dispatchQueued(); });
    }
}

XClient::~XClient() {
    notifier_.reset();
    if (connection_) xcb_disconnect(connection_);
}

xcb_atom_t XClient::atom(const char* name) {
    const QString key = QString::fromLatin1(name);
    if (auto it = atoms_.find(key); it != atoms_.end()) return it->second;
    auto* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    if (atom != XCB_ATOM_NONE) atoms_[key] = atom;
    return atom;
}

int XClient::addHandler(Handler handler) {
    const int id = nextHandler_++;
    handlers_[id] = std::move(handler);
    return id;
}

void XClient::removeHandler(int id) {
    handlers_.erase(id);
}

void XClient::listenToRoot(std::uint32_t eventMask) {
    if ((rootMask_ | eventMask) == rootMask_) return;
    rootMask_ |= eventMask;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootMask_);
    xcb_flush(connection_);
}

std::vector<std::uint32_t> XClient::cardinals(xcb_window_t window, const char* property, xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    auto cookie = xcb_get_property(connection_, 0, window, atom(property), type, 0, 4096);
    auto* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

QByteArray XClient::bytes(xcb_window_t window, const char* property, xcb_atom_t type) {
    QByteArray value;
    auto cookie = xcb_get_property(connection_, 0, window, atom(property), type, 0, 4096);
    auto* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    if (reply && reply->format == 8) {
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return value;
}

void XClient::dispatch() {
    if (!connection_) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) hand(event);
}

void XClient::dispatchQueued() {
    if (!connection_) return;
    // Only what is already read: no call to the display, so an idle loop stays idle.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) hand(event);
}

void XClient::hand(xcb_generic_event_t* event) {
    // A copy of the handlers: one may add or remove others.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) handler(*event);
    std::free(event);
}

}  // namespace pelm::linux_desktop
