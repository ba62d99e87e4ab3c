/*
 * Finds where the controls of the program's settings panel are by laying out the same view off the
 * display, then clicks there in the real panel. `show()` must size the view for a tab before
 * `button()` or `textBox()` is asked for a rectangle. `clickInPanel()` adds that rectangle to the
 * real panel's position, which fits only while both have the same scale, tab and tour state.
 */
#include "panel_layout.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <cmath>

#include "desktop_tools.h"
#include "ui/fonts.h"
#include "ui/symbols.h"

using namespace pelm;

std::optional<QRect> shownPanel() {
    return desktop::shownWindow(QStringLiteral("Pelmlight settings"));
}

// The font and symbols are registered before the view is made, so that it is laid out with them.
// `window` owns the view and, as a member of the derived struct, is destroyed before the model the
// view refers to.
PanelLayout::PanelLayout(const QString& bundleFolder) : PanelModelRig(bundleFolder) {
    registerSpaceGroteskFont(bundle);
    useSymbolsOf(bundle);
    model.reload();
    model.shownScale.set(scale);
    model.setUpdates(&updates);
    view = new SettingsView(model, &window);
    // Not to be taken for the program's panel, off the display and never taking the keyboard, which would
    // close the program's panel.
    window.setWindowTitle(QStringLiteral("Pelmlight panel layout"));
    window.setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.move(-4000, -4000);
    window.show();
}

void PanelLayout::show(std::optional<int> step, MenuTab tab) {
    model.tourStep.set(step);
    model.menuTab.set(tab);
    model.setLookPart(SettingsModel::LookPart::size);
    // At scale 0.975 the height is 409.5, rounded to 410, without a tour, and 491.4, rounded to
    // 491, with one.
    const int height = int(std::lround((420 + (step ? 84 : 0)) * scale));
    window.resize(int(std::lround(756 * scale)), height);
    view->setGeometry(0, 0, window.width(), height);
    QApplication::processEvents();
}

// The first match wins, so `minimumWidth` tells apart buttons that share a text. A miss fails the
// test without stopping it and returns a null rectangle.
QRect PanelLayout::button(const QString& text, int minimumWidth) const {
    for (auto* button : view->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(view)) continue;
        if ((button->text() == text || button->accessibleName() == text) && button->width() >= minimumWidth)
            return QRect(button->mapTo(view, QPoint(0, 0)), button->size());
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return {};
}

QRect PanelLayout::textBox() const {
    for (auto* box : view->findChildren<QLineEdit*>()) {
        if (box->isVisibleTo(view)) return QRect(box->mapTo(view, QPoint(0, 0)), box->size());
    }
    ADD_FAILURE() << "no text box";
    return {};
}

void clickInPanel(const QRect& inPanel) {
    // The panel may be on its way back, as after a pull or a chooser.
    std::optional<QRect> panel;
    ASSERT_TRUE(desktop::waitUntil([&] { return (panel = shownPanel()).has_value(); }))
        << "no panel to click in";
    const QPoint at = panel->topLeft() + inPanel.center();
    desktop::movePointer(at.x(), at.y());
    desktop::settle(120);
    desktop::run("xdotool", {"click", "1"});
}
