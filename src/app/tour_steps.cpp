// The launch's side of the guided tour: its start after the first welcome, the hint at the light on the
// pull step, and what a pull tells the tour.

#include "app/pelm_app.h"
#include "light/hint_panel.h"
#include "light/pull_controller.h"
#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/tour.h"
#include "store/keys.h"

namespace pelm {

namespace {

constexpr double tourHintDelay = 0.2;
constexpr double tourHintSeconds = 10;
// Long enough for a dismissed hint's fade.
constexpr double hintFadeSeconds = 0.4;

}  // namespace

void PelmApp::openGuideAfterWelcome() {
    if (tourPending_) {
        tourPending_ = false;
        if (model_) model_->startTour();
    }
    if (model_) model_->selectTab(MenuTab::guide);
    openSettingsNearBulb();
}

void PelmApp::handlePull() {
    dismissHints();
    dropTourHint();
    if (model_) model_->tourLightPulled();
}

void PelmApp::showTourStep() {
    settingsController_->hideForTour();
    const bool clickMode = settings_.defaults().boolValue(keys::ClickMode);
    dismissHints();
    dropTourHint();
    tourHint_ = std::make_unique<HintPanel>();
    tourHint_->place(pull_->handleScreenPoint());
    tourHint_->setSubline(clickMode ? QStringLiteral("Click the light.")
                                    : QStringLiteral("Drag the light down and let go."));
    keepHintsClear();
    tourHint_->show(tourHintDelay);
    const int count = ++tourPullStepCount_;
    Clock::shared().after(tourHintSeconds, this, [this, count] { tourHintTimeout(count); });
}

void PelmApp::tourHintTimeout(int count) {
    if (count != tourPullStepCount_ || !model_ || model_->tourStep() != tour::pullStep) return;
    dropTourHint();
    if (model_->tourHidMenu && !settingsController_->isShown()) openSettingsNearBulb();
}

void PelmApp::dropTourHint() {
    if (!tourHint_) return;
    tourHint_->dismiss();
    HintPanel* leaving = tourHint_.release();
    // Kept until its fade ends, and by the delegate should the program end first.
    leaving->setParent(this);
    Clock::shared().after(hintFadeSeconds, leaving, [leaving] { leaving->deleteLater(); });
}

}  // namespace pelm
