#include <QDir>
#include <QStandardPaths>

#include "platform/linux/desktop_session.h"
#include "platform/linux/gsettings_color_scheme.h"
#include "platform/linux/plasma_color_scheme.h"
#include "platform/linux/xfce_color_scheme.h"
#include "platform/user_defaults.h"

namespace pelm {

ColorSchemeStore& ColorSchemeStore::shared() {
    static ColorSchemeStore* store = []() -> ColorSchemeStore* {
        using linux_desktop::DesktopSession, linux_desktop::LookStore;
        switch (DesktopSession::current().lookStore()) {
            case LookStore::plasma:
                return new linux_desktop::PlasmaColorScheme(
                    QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                    QStringLiteral("plasma-apply-colorscheme"), UserDefaults::standard());
            case LookStore::xfce:
                return new linux_desktop::XfceColorScheme(
                    std::make_unique<linux_desktop::GSettingsColorScheme>(), UserDefaults::standard(),
                    linux_desktop::XfceColorScheme::standardThemeFolders());
            case LookStore::gnome:
                break;
        }
        return new linux_desktop::GSettingsColorScheme();
    }();
    return *store;
}

}  // namespace pelm
