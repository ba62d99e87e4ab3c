#pragma once

// The panel's body: the sidebar of the five tabs, with the display name, the maker's link, the Help and
// Quit tiles and the line that moves the light back, and right of it the selected tab's page under its
// title.

#include <QWidget>

#include "settings_panel/panel_model.h"
#include "store/settings.h"
#include "ui/layout.h"

namespace pelm {

struct TabLook {
    QString title;
    QColor colour;
};
TabLook tabLook(MenuTab tab);

// Opens the maker's site in the browser, only for an http or https address with a host.
void openMakerSite();

// The sidebar of the tabs, as the body shows it left of the page.
layout::Item settingsSidebar(PanelModel& model);

// The body, made once; pages come from the model's page maker, one each, and the selected one shows.
QWidget* makeSettingsContent(PanelModel& model, QWidget* parent);

}  // namespace pelm
