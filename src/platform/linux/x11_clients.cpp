/*
 * Mirrors the window manager's lists and each client's properties in memory, and tells subscribers
 * what changed as a set of bits. Events lead to a fresh read of just the property concerned; each
 * read compares with the stored value and adds its bit to the pending set. Frames are only marked
 * stale by events, then read together in the second callback, which hands the pending bits to the
 * subscribers in one call each. The read functions therefore must store through the comparison, or
 * a change goes unreported.
 */
#include "platform/linux/x11_clients.h"

#include <algorithm>
#include <set>

#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {
namespace {

// Property changes feed readClient; structure events tell of a client's own moves and resizes,
// which make the frames stale.
constexpr std::uint32_t kClientEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr std::uint32_t kEveryWorkspace = 0xFFFFFFFF;

}  // namespace

X11Clients* X11Clients::shared() {
    static X11Clients* clients = []() -> X11Clients* {
        X11Connection* x = X11Connection::shared();
        return x ? new X11Clients(*x) : nullptr;
    }();
    return clients;
}

X11Clients::X11Clients(X11Connection& connection) : x_(connection) {
    // Subscribed before the first reads, so a change made while they run still arrives as an
    // event.
    x_.subscribe([this](const xcb_generic_event_t& event) { handle(event); }, [this] { afterEvents(); });
    readList();
    readActive();
    // The workspace comes before the work area, which uses its number to pick the right four
    // values.
    readWorkspace();
    readWorkArea();
    readFrames();
    // The first reads set bits for everything they found, but nobody can have subscribed yet, so
    // there is no change to report.
    pending_ = 0;
}

// Null for a window not in the client list. The pointer stays good while the window is listed,
// since map entries do not move when others come or go.
const ClientRecord* X11Clients::record(xcb_window_t id) const {
    auto found = clients_.find(id);
    return found == clients_.end() ? nullptr : &found->second;
}

// Struts are kept as raw numbers and turned into rectangles here, against the display size of the
// moment, so a resized display needs no new read of them. Clients whose numbers give no strut are
// left out.
std::vector<Strut> X11Clients::struts() const {
    std::vector<Strut> all;
    for (const auto& [id, client] : clients_) {
        if (auto strut = Strut::fromNumbers(client.strut, x_.displaySize())) all.push_back(*strut);
    }
    return all;
}

int X11Clients::subscribe(std::function<void(std::uint32_t)> changed) {
    const int id = nextId_++;
    subscribers_.emplace(id, std::move(changed));
    return id;
}

void X11Clients::unsubscribe(int id) {
    subscribers_.erase(id);
}

void X11Clients::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (e.window == x_.root()) {
                if (e.atom == x_.atom("_NET_CLIENT_LIST_STACKING") || e.atom == x_.atom("_NET_CLIENT_LIST") ||
                    e.atom == x_.atom("_NET_SUPPORTING_WM_CHECK")) {
                    readList();
                } else if (e.atom == x_.atom("_NET_ACTIVE_WINDOW")) {
                    readActive();
                } else if (e.atom == x_.atom("_NET_CURRENT_DESKTOP")) {
                    // The stored work area belongs to the old workspace, so it is read again with
                    // the new number even if the property itself did not change.
                    readWorkspace();
                    readWorkArea();
                } else if (e.atom == x_.atom("_NET_WORKAREA")) {
                    readWorkArea();
                }
            } else if (auto found = clients_.find(e.window); found != clients_.end()) {
                readClient(found->second, e.atom);
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            // A client resized, or a frame moved it: frames are read again once the burst is over. Windows
            // that bypass the window manager (menus, our own) frame no client.
            const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            // Most window managers put a client inside a frame of their own. Moving that frame
            // shows up as an event on the root, while a resize of the client shows up on the
            // client itself, so both are watched.
            if ((e.event == x_.root() && !e.override_redirect) || clients_.contains(e.window))
                framesStale_ = true;
            break;
        }
        default:
            break;
    }
}

void X11Clients::afterEvents() {
    // Frames go first, because reading them may add framesChanged to the bits about to be sent.
    if (framesStale_) readFrames();
    if (pending_ == 0) return;
    // Taken and cleared before anyone is called, so a bit set during a callback is kept for the
    // next round instead of being wiped.
    const std::uint32_t changes = std::exchange(pending_, 0);
    // The ids are copied because a callback may add or drop subscriptions while the loop runs. One
    // dropped meanwhile is skipped below, and one added meanwhile waits for the next change.
    std::vector<int> ids;
    for (const auto& [id, subscriber] : subscribers_) ids.push_back(id);
    for (int id : ids) {
        auto found = subscribers_.find(id);
        // A copy: the subscriber may drop its own subscription.
        if (found == subscribers_.end()) continue;
        auto changed = found->second;
        changed(changes);
    }
}

void X11Clients::readList() {
    // The check property names a window that a running window manager keeps, so its presence tells
    // an empty client list from a desktop that keeps none.
    listKept_ = !x_.numbers(x_.root(), x_.atom("_NET_SUPPORTING_WM_CHECK")).empty();
    std::vector<std::uint32_t> list = x_.numbers(x_.root(), x_.atom("_NET_CLIENT_LIST_STACKING"));
    // Some window managers write the stacking list only once it has something to order.
    if (list.empty()) list = x_.numbers(x_.root(), x_.atom("_NET_CLIENT_LIST"));
    const std::vector<xcb_window_t> order(list.begin(), list.end());

    const std::set<xcb_window_t> listed(order.begin(), order.end());
    bool cameOrWent = false;
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        // A panel that goes away gives back its room, and no property event will say so once its
        // record is erased.
        if (!it->second.strut.empty()) pending_ |= strutsChanged;
        it = clients_.erase(it);
        cameOrWent = true;
    }
    for (xcb_window_t id : order) {
        if (clients_.contains(id)) continue;
        // Events are selected before the properties are read: a change made between the two then
        // arrives as an event, where the other order would lose it.
        xcb_change_window_attributes(x_.get(), id, XCB_CW_EVENT_MASK, &kClientEvents);
        ClientRecord& client = clients_[id];
        client.window.id = id;
        readClient(client, XCB_ATOM_NONE);
        cameOrWent = true;
        framesStale_ = true;
    }
    if (cameOrWent) pending_ |= windowsChanged;
    // Order matters in this comparison, so a mere raise sets stackingChanged without
    // windowsChanged.
    if (order != stacking_) pending_ |= stackingChanged;
    stacking_ = order;
}

void X11Clients::readActive() {
    const auto values = x_.numbers(x_.root(), x_.atom("_NET_ACTIVE_WINDOW"));
    const xcb_window_t active = values.empty() ? 0 : values.front();
    if (active != active_) pending_ |= activeChanged;
    active_ = active;
}

void X11Clients::readWorkspace() {
    const auto values = x_.numbers(x_.root(), x_.atom("_NET_CURRENT_DESKTOP"));
    const int workspace = values.empty() ? 0 : static_cast<int>(values.front());
    if (workspace != workspace_) pending_ |= workspaceChanged;
    workspace_ = workspace;
}

void X11Clients::readWorkArea() {
    // Four numbers for each workspace.
    const auto values = x_.numbers(x_.root(), x_.atom("_NET_WORKAREA"));
    std::optional<QRect> area;
    // Workspace 2 starts at 8 and needs twelve values. When the property is shorter, the first
    // four are used for every workspace; with fewer than four there is no work area.
    const std::size_t at = static_cast<std::size_t>(std::max(0, workspace_)) * 4;
    const std::size_t from = values.size() >= at + 4 ? at : 0;
    if (values.size() >= from + 4) {
        const QRect whole(QPoint(0, 0), x_.displaySize());
        // Capped at 1048576 so that the unsigned values fit an int and adding position and size
        // cannot overflow. The result is then cut to the display, and a rectangle wholly outside
        // it counts as none.
        const QRect given(static_cast<int>(std::min<std::uint32_t>(values[from], 1u << 20)),
                          static_cast<int>(std::min<std::uint32_t>(values[from + 1], 1u << 20)),
                          static_cast<int>(std::min<std::uint32_t>(values[from + 2], 1u << 20)),
                          static_cast<int>(std::min<std::uint32_t>(values[from + 3], 1u << 20)));
        if (!given.intersected(whole).isEmpty()) area = given.intersected(whole);
    }
    if (area != workArea_) pending_ |= workAreaChanged;
    workArea_ = area;
}

// Reads one property, or all of them when given XCB_ATOM_NONE, as for a new client. A deleted
// property also arrives here and reads as empty, so each branch has to fall back to a default
// rather than keep the old value.
void X11Clients::readClient(ClientRecord& client, xcb_atom_t property) {
    const bool all = property == XCB_ATOM_NONE;
    const xcb_window_t w = client.window.id;
    ClientWindow& window = client.window;
    if (all || property == x_.atom("_NET_WM_PID")) {
        const auto pid = x_.numbers(w, x_.atom("_NET_WM_PID"));
        window.pid = pid.empty() ? 0 : static_cast<int>(std::min<std::uint32_t>(pid.front(), 1u << 30));
    }
    if (all || property == XCB_ATOM_WM_CLASS) {
        // Two strings, each ended by a zero byte.
        const QList<QByteArray> parts = x_.bytes(w, XCB_ATOM_WM_CLASS).split('\0');
        window.instanceName = parts.size() > 0 ? QString::fromLocal8Bit(parts[0]) : QString();
        window.className = parts.size() > 1 ? QString::fromLocal8Bit(parts[1]) : QString();
    }
    if (all || property == XCB_ATOM_WM_TRANSIENT_FOR) {
        const auto owner = x_.numbers(w, XCB_ATOM_WM_TRANSIENT_FOR);
        const bool transient = !owner.empty() && owner.front() != 0;
        if (transient != window.transient) pending_ |= statesChanged;
        window.transient = transient;
    }
    if (all || property == x_.atom("_NET_WM_WINDOW_TYPE")) {
        static const std::pair<const char*, WindowKind> kinds[] = {
            {"_NET_WM_WINDOW_TYPE_NORMAL", WindowKind::normal},
            {"_NET_WM_WINDOW_TYPE_DIALOG", WindowKind::dialog},
            {"_NET_WM_WINDOW_TYPE_UTILITY", WindowKind::utility},
            {"_NET_WM_WINDOW_TYPE_TOOLBAR", WindowKind::utility},
            {"_NET_WM_WINDOW_TYPE_DOCK", WindowKind::dock},
            {"_NET_WM_WINDOW_TYPE_DESKTOP", WindowKind::desktop},
        };
        const auto types = x_.numbers(w, x_.atom("_NET_WM_WINDOW_TYPE"));
        // The first type the window names that we know decides; a window that names none is ordinary.
        WindowKind kind = types.empty() ? WindowKind::normal : WindowKind::other;
        // Types are listed in the client's order of preference. An unknown type followed by the
        // utility one gives utility, while unknown types alone leave the kind at other.
        for (std::uint32_t type : types) {
            auto match = std::find_if(std::begin(kinds), std::end(kinds),
                                      [&](const auto& k) { return x_.atom(k.first) == type; });
            if (match != std::end(kinds)) {
                kind = match->second;
                break;
            }
        }
        if (kind != window.kind) pending_ |= statesChanged;
        window.kind = kind;
    }
    if (all || property == x_.atom("_NET_WM_STATE")) {
        const auto state = x_.numbers(w, x_.atom("_NET_WM_STATE"));
        const auto has = [&](const char* name) {
            return std::find(state.begin(), state.end(), x_.atom(name)) != state.end();
        };
        const bool fullScreen = has("_NET_WM_STATE_FULLSCREEN");
        const bool minimised = has("_NET_WM_STATE_HIDDEN");
        if (fullScreen != window.fullScreen || minimised != window.minimised) pending_ |= statesChanged;
        window.fullScreen = fullScreen;
        window.minimised = minimised;
    }
    if (all || property == x_.atom("_NET_WM_DESKTOP")) {
        const auto desktop = x_.numbers(w, x_.atom("_NET_WM_DESKTOP"));
        // A client that names no workspace is put on the current one, as known at this read. One
        // that is on all of them gets -1, which no numbered workspace can equal.
        const int workspace = desktop.empty() ? workspace_
                              : desktop.front() == kEveryWorkspace
                                  ? -1
                                  : static_cast<int>(std::min<std::uint32_t>(desktop.front(), 1u << 20));
        if (workspace != window.workspace) pending_ |= statesChanged;
        window.workspace = workspace;
    }
    // A change of either property reads both again, since the partial strut wins whenever it has
    // its twelve numbers and the plain one is only the fallback.
    if (all || property == x_.atom("_NET_WM_STRUT_PARTIAL") || property == x_.atom("_NET_WM_STRUT")) {
        auto strut = x_.numbers(w, x_.atom("_NET_WM_STRUT_PARTIAL"));
        if (strut.size() < 12) strut = x_.numbers(w, x_.atom("_NET_WM_STRUT"));
        if (strut != client.strut) pending_ |= strutsChanged;
        client.strut = std::move(strut);
    }
}

void X11Clients::readFrames() {
    framesStale_ = false;
    // Asked all at once, so that many windows cost one wait.
    struct Asked {
        ClientRecord* client;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    std::vector<Asked> asked;
    for (auto& [id, client] : clients_) {
        asked.push_back({&client, xcb_get_geometry(x_.get(), id),
                         xcb_translate_coordinates(x_.get(), id, x_.root(), 0, 0)});
    }
    bool moved = false;
    for (const Asked& a : asked) {
        // Both replies are collected before either is checked, so that none stays behind in xcb's
        // queue. A window that went away meanwhile keeps its last frame until the client list
        // drops it.
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x_.get(), a.geometry, nullptr));
        XcbReply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(x_.get(), a.origin, nullptr));
        if (!geometry || !origin) continue;
        // Position comes from translating the client's own corner to the root, because the
        // geometry reply gives it relative to the parent, which may be the window manager's frame.
        // Size comes from the geometry, so the frame's title bar and borders are not included.
        const QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        if (frame != a.client->frame) moved = true;
        a.client->frame = frame;
    }
    x_.eventsMayWait();
    if (moved) pending_ |= framesChanged;
}

}  // namespace pelm::linux_desktop
