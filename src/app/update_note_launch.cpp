#include "app/pelm_app.h"
#include "light/bulb_panel.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "settings_panel/settings_controller.h"

namespace pelm {

void PelmApp::showUpdateNoteSoon() {
    // Once the light hangs and the tray has taken the icon in, so that the note finds where to point.
    Clock::shared().after(1.5, this, [this] {
        if (settingsController_ && panel_) settingsController_->showUpdateNote(panel_->window().frame());
    });
}

}  // namespace pelm
