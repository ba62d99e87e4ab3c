#pragma once

// Which desktop the program runs on, decided once from the session's environment; every service asks
// here rather than reading the environment itself.

#include <QByteArray>
#include <QStringList>

namespace pelm::linux_desktop {

enum class DesktopKind { gnome, plasma, xfce, other };
// Under Wayland the program still speaks X11, to Xwayland; the compositor decides what its windows get.
enum class SessionKind { x11, wayland };
// Whose settings keep the desktop's look, its Light or Dark and its pictures.
enum class LookStore { gnome, plasma, xfce };

struct DesktopSession {
    DesktopKind kind = DesktopKind::other;
    SessionKind session = SessionKind::x11;
    // The words of XDG_CURRENT_DESKTOP as they stand, for the services that know more desktops by name.
    QStringList names;

    bool isWayland() const { return session == SessionKind::wayland; }
    // Whether XDG_CURRENT_DESKTOP names the desktop, in any case.
    bool isNamed(const char* name) const;
    // Plasma's on Plasma, Xfce's on Xfce, and GNOME's everywhere else, which say so where the desktop
    // does not have them: a desktop is never taken for another because that one's programs are installed.
    LookStore lookStore() const;

    // From the variables' values: XDG_CURRENT_DESKTOP, XDG_SESSION_TYPE, WAYLAND_DISPLAY.
    static DesktopSession of(const QByteArray& currentDesktop, const QByteArray& sessionType,
                             const QByteArray& waylandDisplay);
    // This process's, as its environment says now.
    static DesktopSession current();
};

}  // namespace pelm::linux_desktop
