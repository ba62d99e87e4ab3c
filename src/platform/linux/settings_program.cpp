#include "platform/settings_program.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/linux/desktop_session.h"

namespace pelm {
namespace {

struct Program {
    const char* desktop;  // a word of XDG_CURRENT_DESKTOP, or nullptr for any desktop
    const char* executable;
    QStringList arguments;
};

// The programs that show Light and Dark, in the order they are tried.
const std::vector<Program>& appearancePrograms() {
    static const std::vector<Program> programs{
        {"KDE", "systemsettings", {QStringLiteral("kcm_colors")}},
        {"KDE", "systemsettings5", {QStringLiteral("kcm_colors")}},
        {"XFCE", "xfce4-appearance-settings", {}},
        {"MATE", "mate-appearance-properties", {}},
        {"X-Cinnamon", "cinnamon-settings", {QStringLiteral("themes")}},
        {"LXQt", "lxqt-config-appearance", {}},
        {nullptr, "gnome-control-center", {QStringLiteral("background")}},
    };
    return programs;
}

// The settings programs that keep what other programs may use, at their first page; most desktops have
// none.
const std::vector<Program>& privacyPrograms() {
    static const std::vector<Program> programs{
        {"KDE", "systemsettings", {}},
        {"KDE", "systemsettings5", {}},
        {nullptr, "gnome-control-center", {}},
    };
    return programs;
}

}  // namespace

bool openSettingsProgram(SettingsPage page) {
    const auto& programs = page == SettingsPage::privacy ? privacyPrograms() : appearancePrograms();
    const auto& desktop = linux_desktop::DesktopSession::current();
    // The desktop's own program first; GNOME's serves the desktops built on it.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& program : programs) {
            const bool own = program.desktop && desktop.isNamed(program.desktop);
            if (pass == 0 ? !own : program.desktop != nullptr) continue;
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program.executable));
            if (path.isEmpty()) continue;
            if (QProcess::startDetached(path, program.arguments)) return true;
        }
    }
    return false;
}

}  // namespace pelm
