#include "platform/alerts.h"

#include <QMessageBox>
#include <QPushButton>

namespace pelm {
namespace {

class DesktopAlerts final : public Alerts {
  public:
    int run(const Alert& alert) override {
        QMessageBox box;
        box.setWindowTitle(QStringLiteral("Pelmlight"));
        box.setText(alert.message);
        box.setInformativeText(alert.detail);
        const QStringList buttons =
            alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
        std::vector<QAbstractButton*> made;
        for (int i = 0; i < buttons.size(); ++i) {
            const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            made.push_back(box.addButton(buttons[i], role));
        }
        box.setDefaultButton(qobject_cast<QPushButton*>(made.front()));
        box.setEscapeButton(made.back());
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.raise();
        box.activateWindow();
        box.exec();
        for (int i = 0; i < static_cast<int>(made.size()); ++i) {
            if (box.clickedButton() == made[static_cast<std::size_t>(i)]) return i;
        }
        return static_cast<int>(made.size()) - 1;
    }
};

Alerts* installed = nullptr;

}  // namespace

Alerts& Alerts::shared() {
    if (installed) return *installed;
    static DesktopAlerts desktop;
    return desktop;
}

void Alerts::install(Alerts* alerts) {
    installed = alerts;
}

}  // namespace pelm
