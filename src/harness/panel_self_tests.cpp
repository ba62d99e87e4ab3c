#include "harness/panel_self_tests.h"

#include <QSystemTrayIcon>

#include "app/pelm_app.h"
#include "harness/switch_table.h"
#include "platform/screens.h"
#include "settings_panel/settings_controller.h"

namespace pelm::harness {

void runPickerTest(PelmApp&, const std::optional<QString>&, const Rect&) {}

void runEditKeysTest(PelmApp&, const Rect&) {}

Then wallpaperPickerTest(Scan&) {
    return Then::readOn;
}

QString statusItemState(const SettingsController& controller) {
    QSystemTrayIcon* tray = controller.trayIcon();
    // A tray that shows the icon gives it a place on screen; without a tray there is none.
    if (!tray || tray->geometry().isEmpty()) return QStringLiteral("menu bar icon: no window");
    const Rect frame = Screens::fromQt(tray->geometry());
    auto number = [](double value) { return QString::number(value, 'f', 1); };
    return QStringLiteral("menu bar icon: frame (%1, %2, %3, %4), visible: %5, statusItem.isVisible: %6")
        .arg(number(frame.origin.x), number(frame.origin.y), number(frame.size.width),
             number(frame.size.height), tray->isVisible() ? QStringLiteral("yes") : QStringLiteral("no"),
             tray->isVisible() ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace pelm::harness
