/*
 * Turns three environment values into a DesktopSession. of() works on the values alone and
 * current() feeds it this process's environment, read afresh at each call. lookStore() then maps
 * the kind to a settings store, with GNOME's for whatever is not Plasma or Xfce.
 */
#include "platform/linux/desktop_session.h"

namespace pelm::linux_desktop {

bool DesktopSession::isNamed(const char* name) const {
    // Matches a whole word of the list, not a part: "GNOME" is found in "ubuntu:GNOME" but not in
    // "GNOME-Flashback".
    return names.contains(QString::fromLatin1(name), Qt::CaseInsensitive);
}

LookStore DesktopSession::lookStore() const {
    switch (kind) {
        case DesktopKind::plasma:
            return LookStore::plasma;
        case DesktopKind::xfce:
            return LookStore::xfce;
        case DesktopKind::gnome:
        case DesktopKind::other:
            break;
    }
    return LookStore::gnome;
}

DesktopSession DesktopSession::of(const QByteArray& currentDesktop, const QByteArray& sessionType,
                                  const QByteArray& waylandDisplay) {
    DesktopSession s;
    s.names = QString::fromLocal8Bit(currentDesktop).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The first word the desktop gives that we know decides: "ubuntu:GNOME" is GNOME, "X-Cinnamon" none.
    for (const QString& word : s.names) {
        if (word.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) {
            s.kind = DesktopKind::plasma;
        } else if (word.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0) {
            s.kind = DesktopKind::gnome;
        } else if (word.compare(QLatin1String("XFCE"), Qt::CaseInsensitive) == 0) {
            s.kind = DesktopKind::xfce;
        } else {
            // An unknown word moves on to the next; a known one reaches the break below. With no
            // known word, kind stays other.
            continue;
        }
        break;
    }
    // XDG_SESSION_TYPE wins when it is set: "x11" stays X11 even with WAYLAND_DISPLAY present. The
    // display decides only when the type is blank.
    const bool wayland = sessionType.trimmed().toLower() == "wayland" ||
                         (sessionType.trimmed().isEmpty() && !waylandDisplay.isEmpty());
    s.session = wayland ? SessionKind::wayland : SessionKind::x11;
    return s;
}

DesktopSession DesktopSession::current() {
    return of(qgetenv("XDG_CURRENT_DESKTOP"), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"));
}

}  // namespace pelm::linux_desktop
