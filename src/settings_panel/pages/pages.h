#pragma once

// The five pages of the settings panel. Each is a composition of the kit's controls over the panel's
// model: it keeps no state of its own, shows the model's published values and acts through its
// operations, so it follows every change at once, also one made elsewhere.

#include <QWidget>
#include <functional>

#include "settings_panel/settings_model.h"
#include "ui/kit_context.h"
#include "ui/layout.h"

namespace pelm {

class Updates;

namespace pages {

// What the pages need beyond the model: the update driver for the Help page's updates row.
struct PageHost {
    SettingsModel& model;
    Updates& updates;
};

layout::Item pullActionPage(SettingsModel& model);
layout::Item designPage(SettingsModel& model);
layout::Item lookFeelPage(SettingsModel& model);
layout::Item soundBehaviourPage(SettingsModel& model);
layout::Item helpPage(const PageHost& host);

// The page of a tab, in its column with the spacing that page is laid out with.
layout::Item page(MenuTab tab, const PageHost& host);
// That page built under `parent`.
QWidget* buildPage(MenuTab tab, const PageHost& host, const KitContext& kit, QWidget* parent);

// The width every page is laid out for, in points.
inline constexpr double pageWidth = 487;

}  // namespace pages
}  // namespace pelm
