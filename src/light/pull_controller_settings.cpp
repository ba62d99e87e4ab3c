// The setters the settings panel calls: each stores its setting first, then brings the light in line with
// what is stored.

#include <algorithm>

#include "designs/image_art.h"
#include "light/pull_controller.h"
#include "platform/user_defaults.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "system/appearance.h"
#include "system/coffee_mode.h"
#include "system/sound.h"

namespace pelm {

// The base has to be a design as loaded, because configured() applies the stored settings on top
// of it. Callers therefore store their setting before calling, or the old value would be built in
// again.
void PullController::rebuildLight(const Design& base) {
    stopMotion();
    motion_.resetHandle();
    // From the loaded design, so that the new setting reaches every value that depends on it.
    view_.setDesign(settings_.configured(base), clickMode());
    // Cleared only once the new design is in place and before the layout, so that relayout() does
    // not work from a pose belonging to the previous design.
    motion_.clearPose();
    relayout();
    updateMotionGating();
}

// The preset is read back through the settings after storing, so the member holds what the
// settings report and not simply the argument.
void PullController::setSwing(SwingPreset preset) {
    settings_.defaults().set(keys::Swing, Value(swingPresetNames.raw(preset)));
    swingPreset_ = settings_.swing();
    setCurrentSwingPreset(swingPreset_);
    rebuildLight(baseDesign(view_.design().id));
}

// An id that is not among the loaded designs, or that is already on show, returns before anything
// is stored or rebuilt.
void PullController::chooseDesign(const QString& id) {
    const auto loaded =
        std::find_if(designs_.begin(), designs_.end(), [&](const Design& d) { return d.id == id; });
    if (loaded == designs_.end() || view_.design().id == id) return;
    settings_.setDesignID(id);
    rebuildLight(*loaded);
}

// Unlike chooseDesign, this rebuilds even when the design is already on show and accepts one
// outside the loaded list. With `save` false the stored choice stays as it was.
void PullController::switchDesign(const Design& design, bool save) {
    if (save) settings_.setDesignID(design.id);
    const auto loaded =
        std::find_if(designs_.begin(), designs_.end(), [&](const Design& d) { return d.id == design.id; });
    // The loaded copy is preferred to the argument because rebuildLight configures its base again;
    // the argument serves only when no loaded design has its id.
    rebuildLight(loaded != designs_.end() ? *loaded : design);
}

void PullController::setClickMode(bool on) {
    if (settings_.defaults().boolValue(keys::ClickMode) == on) return;
    settings_.defaults().set(keys::ClickMode, Value(on));
    relayout();
}

void PullController::setFlickerSound(Settings::FlickerSound flicker) {
    settings_.defaults().set(keys::FlickerSound, Value(Settings::flickerSoundNames.raw(flicker)));
    sound_.play(Sound::Kind::flicker);
}

// The member pointer selects which per-design value is written, so both cord setters share one
// path. Unlike rebuildLight, it neither stops the motion nor resets the handle.
void PullController::setLookValue(void (Settings::*writer)(const QString&, double), double value) {
    // A copy, because the view's design is replaced below while the id is still needed.
    const QString id = view_.design().id;
    (settings_.*writer)(id, value);
    Design configured = settings_.configured(baseDesign(id));
    // With the same id the design is swapped in place and the pose survives. If baseDesign() came
    // back with another design, the old pose does not belong to it and is cleared.
    if (configured.id == id) {
        view_.replaceDesign(std::move(configured));
    } else {
        view_.setDesign(std::move(configured), view_.geometry().isClickMode ? ClickMode::on : ClickMode::off);
        motion_.clearPose();
    }
    relayout();
}

void PullController::setCordLength(double value) {
    setLookValue(&Settings::setCordLength, value);
}

void PullController::setTopCordLength(double value) {
    setLookValue(&Settings::setTopCordLength, value);
}

void PullController::setSlotPlacement(SlotPlacement placement) {
    settings_.defaults().set(keys::SlotPlacement, Value(slotPlacementNames.raw(placement)));
    EventLog::shared().add(QStringLiteral("settings"),
                           QStringLiteral("slot machine on ") + (placement == SlotPlacement::dock
                                                                     ? QStringLiteral("the bottom panel")
                                                                     : QStringLiteral("the top bar")));
    rebuildLight(baseDesign(view_.design().id));
}

void PullController::setGlowSize(GlowSize size) {
    settings_.defaults().set(keys::GlowSize, Value(glowSizeNames.raw(size)));
    rebuildLight(baseDesign(view_.design().id));
}

void PullController::setPullActions(const Settings::Actions& actions) {
    // Read before setActions() below, after which the settings no longer tell what was chosen
    // earlier.
    const bool hadDarkLight = actionsOrDefault(settings_.actions()).contains(Settings::Action::darkLight);
    const QString text = QStringLiteral("Pull action changed to ") + actionsLabel(actions);
    EventLog::shared().add(QStringLiteral("setting"), text);
    EventLog::shared().setReason(text);
    settings_.setActions(actions);
    actionsChanged(actions, hadDarkLight);
}

// Expects the new actions to be stored already; `hadDarkLight` carries the one fact needed about
// the old ones.
void PullController::actionsChanged(const Settings::Actions& actions, bool hadDarkLight) {
    if (!actions.contains(Settings::Action::coffee)) coffee().stop(QStringLiteral("the Pull action changed"));
    switch (litWhileChosen(actions)) {
        case LitWhileChosen::keepAwake:
            // Here the light follows Coffee mode: the wanted state is set first, and the view
            // changes only if it differs.
            actions_->setWantsLit(coffee().isOn());
            if (view_.isLit() != wantsLit()) view_.setLit(wantsLit(), 0, 0);
            updateMotionGating();
            break;
        case LitWhileChosen::desktopMode:
            // The warm-up is needed only when the dark-light action is newly chosen.
            if (!hadDarkLight) appearance_.warmUp();
            systemAppearanceChanged(appearance_.isDark());
            break;
        case LitWhileChosen::ownState:
            // The light keeps its look, which later launches restore.
            settings_.defaults().set(keys::PictureLit, Value(view_.isLit()));
            // The reverse of the keepAwake case: the wanted state is taken from the view, so the
            // light does not change.
            actions_->setWantsLit(view_.isLit());
            break;
    }
}

void PullController::setReverse(bool on) {
    settings_.defaults().set(keys::Reverse, Value(on));
    EventLog::shared().add(QStringLiteral("setting"),
                           QStringLiteral("Reverse ") + (on ? QStringLiteral("on") : QStringLiteral("off")));
    EventLog::shared().setReason(QStringLiteral("Reverse changed"));
    // Only a light that follows the desktop's mode is brought in line at once; with other actions
    // the setting is just stored.
    if (litWhileChosen(actionsOrDefault(settings_.actions())) == LitWhileChosen::desktopMode)
        systemAppearanceChanged(appearance_.isDark());
}

}  // namespace pelm
