#include <QDir>
#include <QStandardPaths>

#include "platform/linux/gsettings_color_scheme.h"
#include "platform/linux/plasma_color_scheme.h"

namespace pelm {

ColorSchemeStore& ColorSchemeStore::shared() {
    static ColorSchemeStore* store = []() -> ColorSchemeStore* {
        const QStringList desktops =
            QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
        if (desktops.contains(QStringLiteral("KDE")))
            return new linux_desktop::PlasmaColorScheme(
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                QStringLiteral("plasma-apply-colorscheme"));
        return new linux_desktop::GSettingsColorScheme();
    }();
    return *store;
}

}  // namespace pelm
