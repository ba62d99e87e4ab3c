#pragma once

// The sections the pages are put together from, each in a file of its own.

#include "settings_panel/settings_model.h"
#include "ui/layout.h"

namespace pelm {
class Updates;
}

namespace pelm::pages {

// The Pull action page's rows and the options of a single chosen action.
layout::Item reverseRow(SettingsModel& model);
layout::Item shortcutRow(SettingsModel& model);
layout::Item coffeeTimerSection(SettingsModel& model);
layout::Item websiteSection(SettingsModel& model);
layout::Item openItemSection(SettingsModel& model);
// The Dark & Light sub-page: the wallpapers that follow the mode.
layout::Item darkLightOptions(SettingsModel& model);

// The Look & Feel page's four parts.
layout::Item sizeSection(SettingsModel& model);
layout::Item cordSection(SettingsModel& model);
layout::Item glowSection(SettingsModel& model);
layout::Item swingSection(SettingsModel& model);

// The Help page's last rows.
layout::Item updatesRow(Updates& updates);
layout::Item pullLogRow(SettingsModel& model);

}  // namespace pelm::pages
