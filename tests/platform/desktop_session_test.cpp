#include "platform/linux/desktop_session.h"

#include <gtest/gtest.h>

namespace pelm::linux_desktop {
namespace {

TEST(DesktopSession, TellsTheDesktopAndTheSessionFromTheEnvironment) {
    struct Case {
        const char* currentDesktop;
        const char* sessionType;
        const char* waylandDisplay;
        DesktopKind kind;
        SessionKind session;
        LookStore look;
    };
    const Case cases[] = {
        {"GNOME", "x11", "", DesktopKind::gnome, SessionKind::x11, LookStore::gnome},
        {"ubuntu:GNOME", "wayland", "wayland-0", DesktopKind::gnome, SessionKind::wayland, LookStore::gnome},
        {"KDE", "wayland", "wayland-0", DesktopKind::plasma, SessionKind::wayland, LookStore::plasma},
        {"kde", "x11", "", DesktopKind::plasma, SessionKind::x11, LookStore::plasma},
        {"XFCE", "x11", "", DesktopKind::xfce, SessionKind::x11, LookStore::xfce},
        // A desktop we do not know keeps its look in GNOME's settings, whatever else is installed.
        {"X-Cinnamon", "x11", "", DesktopKind::other, SessionKind::x11, LookStore::gnome},
        {"", "", "", DesktopKind::other, SessionKind::x11, LookStore::gnome},
        // No session type: a Wayland socket in the environment says Wayland.
        {"GNOME", "", "wayland-0", DesktopKind::gnome, SessionKind::wayland, LookStore::gnome},
        // A session that says X11 is X11, whatever socket a parent left behind.
        {"GNOME", "x11", "wayland-0", DesktopKind::gnome, SessionKind::x11, LookStore::gnome},
    };
    for (const Case& c : cases) {
        const auto s = DesktopSession::of(c.currentDesktop, c.sessionType, c.waylandDisplay);
        EXPECT_EQ(s.kind, c.kind) << c.currentDesktop;
        EXPECT_EQ(s.session, c.session) << c.currentDesktop << " " << c.sessionType;
        EXPECT_EQ(s.lookStore(), c.look) << c.currentDesktop;
    }
    EXPECT_TRUE(DesktopSession::of("ubuntu:GNOME", "", "").isNamed("Ubuntu"));
}

}  // namespace
}  // namespace pelm::linux_desktop
