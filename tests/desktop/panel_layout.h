#pragma once

// Where the controls of the program's settings panel are: the same panel laid out in this process, over a
// model of its own, at the scale the program shows it, so that a test can click them on the display.

#include <QFileInfo>
#include <QRect>
#include <QWidget>
#include <optional>

#include "panel_model_rig.h"
#include "settings_panel/settings_view.h"

// The program's panel while the display shows it.
std::optional<QRect> shownPanel();

struct PanelLayout : PanelModelRig {
    // The view as the panel holds it: inside a window of the panel's size, whatever its pages would ask.
    QWidget window;
    pelm::SettingsView* view = nullptr;
    static constexpr double scale = 0.975;

    // The program's own bundle unless another is given.
    explicit PanelLayout(
        const QString& bundleFolder = QFileInfo(QStringLiteral(PELM_EXECUTABLE)).absolutePath());
    // Lays the panel out for a tour step (none: no tour) on a tab.
    void show(std::optional<int> step, pelm::MenuTab tab);
    // The visible button of that text or accessible name, as a rectangle within the panel.
    QRect button(const QString& text, int minimumWidth = 0) const;
    // The visible text box, as a rectangle within the panel.
    QRect textBox() const;
};

// A click at the middle of a rectangle within the program's panel on the display.
void clickInPanel(const QRect& inPanel);
