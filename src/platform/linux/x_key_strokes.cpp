#include <xcb/xtest.h>

#include "platform/global_keys.h"
#include "platform/key_strokes.h"
#include "platform/linux/x11_connection.h"

namespace pelm {

bool typeKeyIntoFrontProgram(std::uint32_t macKeyCode) {
    auto* x11 = linux_desktop::X11Connection::shared();
    const auto native = nativeKeyCodeForMac(macKeyCode);
    if (!x11 || !native) return false;
    xcb_connection_t* connection = x11->get();
    // A request of an extension the display lacks would close the whole connection.
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection, &xcb_test_id);
    if (!test || !test->present) return false;
    const auto code = static_cast<std::uint8_t>(*native);
    // The display's test extension delivers the stroke as the keyboard would: to the focused window.
    auto down =
        xcb_test_fake_input_checked(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    auto up =
        xcb_test_fake_input_checked(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    linux_desktop::XcbReply<xcb_generic_error_t> downError(xcb_request_check(connection, down));
    linux_desktop::XcbReply<xcb_generic_error_t> upError(xcb_request_check(connection, up));
    return !downError && !upError;
}

}  // namespace pelm
