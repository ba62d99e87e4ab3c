#pragma once

// The menu tour: the live settings panel walked through a fixed list of views (every tab in Dark and in
// Light, every pull action, the three panel sizes) so that a screenshot tool outside the program can
// take one picture of each. For each view it prints "SHOT " with the view's name, the panel's window id
// and its size report, then waits up to 6 s for the picture of that name to appear in the folder; it
// never writes the pictures itself. At the end the tab, the size and the look are put back, the panel
// closes and the end action runs.

#include <QString>
#include <functional>

#include "platform/geometry.h"

namespace pelm {
class SettingsController;
class SettingsModel;
}  // namespace pelm

namespace pelm::harness {

// Returns at once; the tour runs on in timed steps on the main thread.
void runMenuTour(SettingsController& controller, SettingsModel& model, const QString& folder,
                 std::function<void()> end, const Rect& lightFrame);

}  // namespace pelm::harness
