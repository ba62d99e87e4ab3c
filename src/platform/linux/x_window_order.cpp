#include "platform/linux/x11_connection.h"
#include "platform/window_order.h"

namespace pelm {

std::optional<std::vector<std::uint32_t>> shownWindowsLowestFirst() {
    auto* x11 = linux_desktop::X11Connection::shared();
    if (!x11) return std::nullopt;
    xcb_connection_t* connection = x11->get();
    linux_desktop::XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, x11->root()), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    asked.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) asked.push_back(xcb_get_window_attributes(connection, children[i]));
    std::vector<std::uint32_t> shown;
    for (int i = 0; i < count; ++i) {
        linux_desktop::XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, asked[static_cast<std::size_t>(i)], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(children[i]);
    }
    x11->eventsMayWait();
    return shown;
}

}  // namespace pelm
