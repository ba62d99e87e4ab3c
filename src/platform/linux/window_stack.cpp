/*
 * Tracks the root window's children from events and puts our shown windows back above the highest
 * ordinary foreign one. Event handling updates what is known of each child and marks the stack
 * stale; the second callback given to the connection then restacks, so several marks cost one
 * pass. Changes of level and raises restack at once. A restack reads the real order from the
 * server, moves nothing when it is already right, and is limited in how often it may move windows.
 */
#include "platform/linux/window_stack.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {
namespace {

// More than a person raising windows can cause.
constexpr int kMostRestacksASecond = 30;

}  // namespace

// The first call's result is kept for the life of the process, null included, and the object is
// not deleted, so its callbacks can hold a bare this.
WindowStack* WindowStack::shared() {
    static WindowStack* stack = []() -> WindowStack* {
        X11Connection* x = X11Connection::shared();
        return x ? new WindowStack(*x) : nullptr;
    }();
    return stack;
}

WindowStack::WindowStack(X11Connection& connection) : x_(connection) {
    x_.subscribe([this](const xcb_generic_event_t& event) { handle(event); },
                 [this] {
                     if (stale_) restack();
                 });
}

// A new entry counts as not shown, so restacking passes over it until bringFront or setShown says
// otherwise.
void WindowStack::add(xcb_window_t window, WindowLevel level) {
    ours_[window] = Entry{level, 0, false};
}

void WindowStack::remove(xcb_window_t window) {
    ours_.erase(window);
}

void WindowStack::setLevel(xcb_window_t window, WindowLevel level) {
    auto found = ours_.find(window);
    if (found == ours_.end() || found->second.level == level) return;
    found->second.level = level;
    restack();
}

// The counter only grows, so the last window raised sorts highest in its level: with two windows
// at 1 and 2, raising the first again gives it 3.
void WindowStack::bringFront(xcb_window_t window) {
    auto found = ours_.find(window);
    if (found == ours_.end()) return;
    found->second.order = nextOrder_++;
    found->second.shown = true;
    restack();
}

// Does not restack: hiding a window leaves the others in order, and a window shown this way keeps
// its earlier place in its level.
void WindowStack::setShown(xcb_window_t window, bool shown) {
    if (auto found = ours_.find(window); found != ours_.end()) found->second.shown = shown;
}

void WindowStack::handle(const xcb_generic_event_t& event) {
    // The top bit marks events sent by another client, so it is masked off before the type is
    // compared.
    const auto type = event.response_type & 0x7f;
    // Only what happens among the root's children; a client's own structure events come here too.
    auto touches = [&](xcb_window_t eventWindow, xcb_window_t window, bool bypasses, bool viewable) {
        if (eventWindow != x_.root()) return;
        known_[window] = {bypasses, viewable};
        // A foreign window counts only when it is managed and viewable, as a menu or an unmapped
        // window cannot upset our order. One of ours counts as soon as it is mapped, since it may
        // have come up in the wrong place.
        if (!ours_.contains(window) && !bypasses && viewable) stale_ = true;
        if (ours_.contains(window) && viewable) stale_ = true;
    };
    switch (type) {
        case XCB_CREATE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            if (e.parent == x_.root()) known_[e.window] = {e.override_redirect != 0, false};
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            if (e.event == x_.root()) known_.erase(e.window);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
            if (e.event != x_.root()) break;
            // A window manager that frames a client moves it out of the root's children, and the
            // frame stands there in its place. A window that comes back starts as not viewable; if
            // it was mapped, the server maps it again and a map event follows.
            if (e.parent == x_.root()) {
                known_[e.window] = {e.override_redirect != 0, false};
            } else {
                known_.erase(e.window);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            touches(e.event, e.window, e.override_redirect != 0, true);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
            if (e.event == x_.root()) known_[e.window].viewable = false;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (e.event == x_.root() && e.window != x_.root()) {
                // Looked up with contains first, because the index operator would add an entry. A
                // window not yet known is taken as viewable, so a restack is checked for rather
                // than missed.
                const bool viewable = known_.contains(e.window) ? known_[e.window].viewable : true;
                // Our own restacking comes back here too; it needs nothing further.
                if (!ours_.contains(e.window)) touches(e.event, e.window, e.override_redirect != 0, viewable);
            }
            break;
        }
        default:
            break;
    }
}

std::vector<xcb_window_t> WindowStack::children() {
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x_.get(), xcb_query_tree(x_.get(), x_.root()), nullptr));
    // Waiting for a reply can move events from the socket into xcb's own queue, where no socket
    // activity announces them.
    x_.eventsMayWait();
    if (!tree) return {};
    const xcb_window_t* list = xcb_query_tree_children(tree.get());
    std::vector<xcb_window_t> all(list, list + xcb_query_tree_children_length(tree.get()));
    // Windows made before we watched: asked all at once.
    std::vector<std::pair<xcb_window_t, xcb_get_window_attributes_cookie_t>> unknown;
    for (xcb_window_t w : all) {
        if (!known_.contains(w)) unknown.emplace_back(w, xcb_get_window_attributes(x_.get(), w));
    }
    for (const auto& [w, cookie] : unknown) {
        XcbReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(x_.get(), cookie, nullptr));
        // A window destroyed before it could answer gives no reply and is kept as not viewable, so
        // it does not count as something to stand above.
        known_[w] = a ? Child{a->override_redirect != 0, a->map_state == XCB_MAP_STATE_VIEWABLE} : Child{};
    }
    return all;
}

const WindowStack::Child& WindowStack::child(xcb_window_t window) {
    return known_[window];
}

void WindowStack::restack() {
    stale_ = false;
    std::vector<std::pair<xcb_window_t, Entry>> wanted;
    for (const auto& [w, entry] : ours_) {
        if (entry.shown) wanted.emplace_back(w, entry);
    }
    if (wanted.empty()) return;
    // Level decides first and the raise order only within a level: a window of a lower level stays
    // below even when it was raised last.
    std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) {
        return a.second.level != b.second.level ? a.second.level < b.second.level
                                                : a.second.order < b.second.order;
    });
    const std::vector<xcb_window_t> all = children();
    std::map<xcb_window_t, std::size_t> position;
    std::optional<std::size_t> highestForeign;
    for (std::size_t i = 0; i < all.size(); ++i) {
        position[all[i]] = i;
        if (ours_.contains(all[i])) continue;
        const Child& c = child(all[i]);
        if (c.viewable && !c.bypassesManager) highestForeign = i;
    }
    // Nothing to do when ours already stand in order above the highest ordinary window.
    bool inOrder = true;
    // Each of ours must stand strictly higher than the one before it, starting from the foreign
    // window. With that at 4, ours at 6 and 9 are in order, while 3 or a window missing from the
    // list calls for a restack.
    std::optional<std::size_t> previous = highestForeign;
    for (const auto& [w, entry] : wanted) {
        auto at = position.find(w);
        if (at == position.end() || (previous && at->second <= *previous)) {
            inOrder = false;
            break;
        }
        previous = at->second;
    }
    if (inOrder) return;
    const double now = Clock::shared().uptime();
    // Counted only when something has to move. The first 30 restacks of a burst go through and
    // further ones return without moving anything, until a call comes more than a second after the
    // burst began.
    if (now - burstStart_ > 1) {
        burstStart_ = now;
        burstRestacks_ = 0;
    }
    if (++burstRestacks_ > kMostRestacksASecond) return;
    std::optional<xcb_window_t> below;
    if (highestForeign) below = all[*highestForeign];
    // Builds a chain from the bottom up: with foreign F and ours A and B, A goes just above F and
    // B just above A. Naming the sibling, rather than raising to the very top, leaves menus that
    // stand higher where they are.
    for (const auto& [w, entry] : wanted) {
        if (below) {
            const std::uint32_t values[] = {*below, XCB_STACK_MODE_ABOVE};
            xcb_configure_window(x_.get(), w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                                 values);
        } else {
            const std::uint32_t values[] = {XCB_STACK_MODE_ABOVE};
            xcb_configure_window(x_.get(), w, XCB_CONFIG_WINDOW_STACK_MODE, values);
        }
        below = w;
    }
    x_.flush();
}

bool WindowStack::covered(xcb_window_t window) {
    const std::vector<xcb_window_t> all = children();
    auto at = std::find(all.begin(), all.end(), window);
    if (at == all.end()) return false;
    auto frameOf = [&](xcb_window_t w) -> QRect {
        XcbReply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(x_.get(), xcb_get_geometry(x_.get(), w), nullptr));
        // The server gives the size without the border, so a width of 100 with a border of 2
        // covers 104. A window that is gone gives an empty rectangle, which intersects nothing.
        return g ? QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width)
                 : QRect();
    };
    const QRect mine = frameOf(window);
    bool found = false;
    // The list runs from lowest to highest, so only what follows this window can cover it. The
    // geometry, which costs a round trip, is asked last and only for ordinary viewable windows.
    for (auto above = at + 1; above != all.end() && !found; ++above) {
        if (ours_.contains(*above)) continue;
        const Child& c = child(*above);
        if (c.viewable && !c.bypassesManager && frameOf(*above).intersects(mine)) found = true;
    }
    x_.eventsMayWait();
    return found;
}

}  // namespace pelm::linux_desktop
