#pragma once

// The panel frame's view of the one settings model.

#include "settings_panel/panel_model.h"

namespace pelm {

class SettingsModel;
class Updates;

PanelModel panelModelOf(SettingsModel& model, Updates& updates);

}  // namespace pelm
