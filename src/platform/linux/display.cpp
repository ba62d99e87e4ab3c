/*
 * Tests whether the X server named by DISPLAY can be reached, and cuts that name down to the part
 * that identifies the server.
 */
#include "platform/linux/display.h"

#include <xcb/xcb.h>

#include <QByteArray>

#include "platform/linux/desktop_session.h"

namespace pelm::linux_desktop {

std::optional<QString> displayProblem() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        if (DesktopSession::current().isWayland())
            return QStringLiteral("Pelmlight needs Xwayland, and DISPLAY is not set.");
        return QStringLiteral("Pelmlight needs a graphical desktop, and DISPLAY is not set.");
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const int error = xcb_connection_has_error(connection);
    // xcb_connect returns an object even when it fails, so it is released in both cases; the error
    // is read first, since this call frees it.
    xcb_disconnect(connection);
    if (error != 0)
        return QStringLiteral("Pelmlight cannot reach the display %1.").arg(QString::fromLocal8Bit(display));
    return std::nullopt;
}

QString displayName() {
    QString name = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    // ":0.0" and ":0" are the same display; keep only what names the server.
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before the last colon belongs to the host: "a.b:0" stays whole, while "a.b:0.1"
    // becomes "a.b:0".
    if (dot > name.lastIndexOf(QLatin1Char(':'))) name.truncate(dot);
    return name;
}

}  // namespace pelm::linux_desktop
