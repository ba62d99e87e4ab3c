#pragma once

// Pictures of the settings panel for review, drawn off screen without showing any window:
//  - the menu: the panel's body (sidebar and page) in Dark and in Light appearance for every tab, every
//    Look & Feel part, the Dark & Light options, every pull action and, with the slot machine loaded,
//    both of its placements;
//  - the menu-bar icons: the dark and lit light and the coffee cup on a light and on a dark bar, with
//    one line that says whether the two light icons are masks that the bar colours.
// Both return the run's exit status: 1 when a picture could not be written (named on standard error;
// the icons' line is then left out).

#include <QString>

namespace pelm {
class SettingsModel;
}

namespace pelm::harness {

// Works on the live model and puts back its tab, pull actions, sub-page, design and slot placement; the
// Look & Feel part stays at the last one drawn.
int renderMenu(SettingsModel& model, const QString& folder);
int renderMenuBarIcons(const QString& folder);

}  // namespace pelm::harness
