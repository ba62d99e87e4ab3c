#pragma once

// Scripted tests of the real settings panel: the file chooser of the Open Any App/File option, the
// editing keys of the Open Website field, and the wallpaper chooser of the Dark & Light options. Each
// prints what it sees, step by step, and puts back what it changed.

#include <QString>
#include <memory>
#include <optional>

#include "platform/geometry.h"

namespace pelm {
class PelmApp;
class SettingsController;
}  // namespace pelm

namespace pelm::harness {

enum class Then;
class Scan;

// Whether one of the two tests below runs now. Those that could overlap share one: a second test while
// one runs would take the first one's own choices for the user's, so it does not start.
struct PanelTestTurn {
    bool running = false;
};

// Pictures of the screen go into `folder` when one is given.
void runPickerTest(PelmApp& app, const std::optional<QString>& folder, const Rect& lightFrame,
                   const std::shared_ptr<PanelTestTurn>& turn);
void runEditKeysTest(PelmApp& app, const Rect& lightFrame, const std::shared_ptr<PanelTestTurn>& turn);
Then wallpaperPickerTest(Scan& scan);
// "menu bar icon: frame …, visible: …", or "menu bar icon: no window".
QString statusItemState(const SettingsController& controller);

}  // namespace pelm::harness
