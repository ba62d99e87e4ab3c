#pragma once

// The guided tour's strip under the panel's body: a badge pointing where the step talks about, the step's
// number with Skip, its title and text, and Next, Done or "Skip this step".

#include <QWidget>
#include <optional>

#include "ui/kit_context.h"
#include "ui/symbols.h"

namespace pelm {

class SettingsModel;

// The badge's symbol: the sidebar for a step that names a tab only, up at a named control, toward the
// light on the pull step (`panelLeftOfLight`: the light is to the panel's right), a check on the last card.
Symbol tourBadgeSymbol(std::optional<int> step, bool panelLeftOfLight);

QWidget* makeTourStrip(SettingsModel& model, const KitContext& kit, QWidget* parent);

}  // namespace pelm
