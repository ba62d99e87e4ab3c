#include <QDir>
#include <QStandardPaths>

#include "platform/linux/desktop_session.h"
#include "platform/linux/gsettings_color_scheme.h"
#include "platform/linux/plasma_color_scheme.h"

namespace pelm {

ColorSchemeStore& ColorSchemeStore::shared() {
    static ColorSchemeStore* store = []() -> ColorSchemeStore* {
        using linux_desktop::DesktopKind, linux_desktop::DesktopSession;
        if (DesktopSession::current().kind == DesktopKind::plasma)
            return new linux_desktop::PlasmaColorScheme(
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                QStringLiteral("plasma-apply-colorscheme"));
        return new linux_desktop::GSettingsColorScheme();
    }();
    return *store;
}

}  // namespace pelm
