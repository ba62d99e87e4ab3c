/*
 * Shows an alert as a blocking message box and turns the button pressed back into its index in the
 * alert's list. Callers reach it through shared(), which prefers an installed object and otherwise
 * builds the desktop one on first use. The look is read from AppearanceMode once per alert, before
 * the box opens.
 */
#include "platform/alerts.h"

#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

#include "platform/appearance_mode.h"

namespace pelm {
namespace {

// An alert comes in the look of the moment, as the program's other windows do.
QPalette darkPalette(QPalette palette) {
    const QColor window(46, 46, 50), base(30, 30, 33), button(62, 62, 67), text(236, 236, 238);
    const QColor faint(128, 128, 134), accent(10, 132, 255);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, button.lighter(130));
    palette.setColor(QPalette::Midlight, button.lighter(115));
    palette.setColor(QPalette::Mid, button.darker(120));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group writes every colour group, so the faint disabled text must be set
    // after the plain roles or it would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, faint);
    return palette;
}

class DesktopAlerts final : public Alerts {
  public:
    int run(const Alert& alert) override {
        QMessageBox box;
        box.setWindowTitle(QStringLiteral("Pelmlight"));
        if (AppearanceMode::shared().isDark()) box.setPalette(darkPalette(box.palette()));
        box.setText(alert.message);
        box.setInformativeText(alert.detail);
        // There is always at least one button, which front() and back() below rely on.
        const QStringList buttons =
            alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
        std::vector<QAbstractButton*> made;
        for (int i = 0; i < buttons.size(); ++i) {
            const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            made.push_back(box.addButton(buttons[i], role));
        }
        box.setDefaultButton(qobject_cast<QPushButton*>(made.front()));
        // A single button is both default and escape, so Escape then answers 0.
        box.setEscapeButton(made.back());
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.raise();
        box.activateWindow();
        box.exec();
        for (int i = 0; i < static_cast<int>(made.size()); ++i) {
            if (box.clickedButton() == made[static_cast<std::size_t>(i)]) return i;
        }
        // No match in the list counts as the last button, the same answer as Escape.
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
    // The pointer is kept, not owned: the object must outlive its use, and null brings the
    // desktop's alerts back.
    installed = alerts;
}

}  // namespace pelm
