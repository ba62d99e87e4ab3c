/*
 * Gives QToolTip a palette and caption font built from PanelStyle, at the first call and again at
 * each AppearanceMode change. Both are Qt's application-wide tool tip settings, so no widget is
 * passed in.
 */
#include "ui/tool_tip_style.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

#include "platform/appearance_mode.h"
#include "ui/panel_style.h"

namespace pelm {
namespace {

void apply() {
    const bool dark = PanelStyle::currentMode() == Mode::dark;
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, dark ? QColor(52, 52, 56) : QColor(250, 250, 250));
    palette.setColor(QPalette::ToolTipText, PanelStyle::shared().colours().strongText);
    // Repeats the two tool tip roles, so a style painting from either pair shows the same colours.
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    QToolTip::setPalette(palette);
    QToolTip::setFont(PanelStyle::shared().caption.at(1));
}

}  // namespace

void styleToolTips() {
    static const bool styled = [] {
        apply();
        // qApp is the context object, so the application must exist before the first call.
        QObject::connect(&AppearanceMode::shared(), &AppearanceMode::changed, qApp, [] { apply(); });
        return true;
    }();
    (void)styled;
}

}  // namespace pelm
