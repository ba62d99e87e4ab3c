// The setters that change the light at once, and the reset of every look, sound and behaviour setting.
// Each writes the setting, brings the light in line, then publishes the mirror; without the light, only
// the mirror changes, unless the setter says otherwise.

#include <cmath>

#include "designs/swing_physics.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_model.h"
#include "store/keys.h"
#include "store/setting_table.h"

namespace pelm {

namespace {

constexpr double fadeSeconds = 0.25;
// A size this close to the stored one, such as 100.005 against 100, is published but neither
// stored nor built into the light.
constexpr double sizeTolerance = 0.01;

// The light's own setter stores the value and brings the light in line; then the mirror shows it.
template <class T>
void setOnLight(PullController* pull, void (PullController::*setter)(T), Published<T>& mirror, T value) {
    // T is deduced from the setter, the mirror and the value together, so a setter passed here
    // must take its argument by value and in the mirror's own type. The light changes first, so
    // whoever follows the mirror finds it already in the new state.
    if (pull) (pull->*setter)(value);
    mirror.set(value);
}

}  // namespace

// Rounding comes before the catch: 96.5 becomes 97, which is 3 away from 100 and gives 100, while
// 96.4 becomes 96 and stays 96. What no preset catches is clamped into the bounds, and a value
// that is not finite gives the normal size.
double snapSizePercent(double value) {
    const setting::Bounds bounds = *setting::sizePercent.bounds;
    const double normal = setting::number(setting::sizePercent.fallback);
    if (!std::isfinite(value)) return normal;
    const double whole = std::round(value);
    for (const double preset : {bounds.low, normal, bounds.high}) {
        if (std::abs(whole - preset) <= 3) return preset;
    }
    return std::clamp(whole, bounds.low, bounds.high);
}

void SettingsModel::rebuildLight() {
    if (pull_) pull_->rebuildLight();
}

void SettingsModel::chooseDesign(const QString& id) {
    if (pull_) pull_->chooseDesign(id);
    setCurrentDesignID(id);
    // Runs last, when both the light and the published id already name the new design.
    refreshDesignOptions();
}

void SettingsModel::setSizePercent(double percent) {
    if (!std::isfinite(percent)) return;
    // The comparison is with the stored size, not the mirror. After a reset both sides are equal,
    // so this step does nothing then and the rebuild comes from `setCordStyle`.
    if (pull_ && std::abs(percent - settings_.sizePercent()) > sizeTolerance) {
        settings_.setSizePercent(percent);
        rebuildLight();
    }
    sizePercent.set(percent);
    artSize.set(Settings::artSizeOf(settings_.sizePercent()));
    // Asked after the rebuild, because the answer belongs to the design as the light now shows it.
    // Without the light the size counts as not capped.
    sizeCapped.set(pull_ && pull_->view().design().sizeCapped);
}

// There is no check for an unchanged style: `resetToDefaults` counts on the rebuild here to bring
// the stored size into the light too.
void SettingsModel::setCordStyle(CordStyle style) {
    if (pull_) {
        pull_->settings().defaults().set(keys::CordStyle, Value(cordStyleNames.raw(style)));
        rebuildLight();
    }
    cordStyle.set(style);
}

void SettingsModel::setPullSideLeft(bool left) {
    if (pull_) {
        pull_->settings().setPullSideLeft(left);
        rebuildLight();
    }
    pullSideLeft.set(left);
}

void SettingsModel::setPullCordShown(bool shown) {
    if (shown == pullCordShown()) return;
    if (pull_) {
        // The choice is kept per design, under the id of the design the light is showing.
        pull_->settings().setPullCordShown(pull_->view().design().id, shown);
        rebuildLight();
    }
    pullCordShown.set(shown);
    // The panel is laid out again only after the mirror holds the new value.
    onLayoutChange();
}

void SettingsModel::setCordLength(double value) {
    if (!std::isfinite(value)) return;
    // Clamped and rounded before the comparison, so a slider moving from 60 to 60.4 changes
    // nothing and at 60.6 sets 61, where the bounds allow it. A NaN must be turned away above: no
    // comparison with it is true, so the check below would let it through to the light.
    const double whole = std::round(setting::cordLengths.bounds->clamp(value));
    if (std::abs(whole - cordLength()) <= cordTolerance) return;
    setOnLight(pull_, &PullController::setCordLength, cordLength, whole);
}

void SettingsModel::setTopCordLength(double value) {
    if (!std::isfinite(value)) return;
    const double whole = std::round(setting::topCordLengths.bounds->clamp(value));
    if (std::abs(whole - topCordLength()) <= cordTolerance) return;
    setOnLight(pull_, &PullController::setTopCordLength, topCordLength, whole);
}

void SettingsModel::setSlotPlacement(SlotPlacement placement) {
    if (placement == slotPlacement()) return;
    setOnLight(pull_, &PullController::setSlotPlacement, slotPlacement, placement);
}

void SettingsModel::setGlowSize(GlowSize size) {
    setOnLight(pull_, &PullController::setGlowSize, glowSize, size);
}

void SettingsModel::setFairyLights(Settings::FairyLights lights) {
    setOnLight(pull_, &PullController::setFairyLights, fairyLights, lights);
}

void SettingsModel::setSwing(SwingPreset preset) {
    setOnLight(pull_, &PullController::setSwing, swing, preset);
}

void SettingsModel::setReverse(bool on) {
    setOnLight(pull_, &PullController::setReverse, reverse, on);
}

void SettingsModel::setSoundOn(bool on) {
    if (pull_) pull_->settings().defaults().set(keys::SoundOn, Value(on));
    soundOn.set(on);
}

void SettingsModel::setFlickerSound(Settings::FlickerSound sound) {
    // Picking a sound while sound is off switches it on first, so that flag is set before the
    // light gets the new sound.
    if (!soundOn()) setSoundOn(true);
    // Plays the sound as a preview.
    setOnLight(pull_, &PullController::setFlickerSound, flickerSound, sound);
}

void SettingsModel::setOpacity(double fraction) {
    if (!std::isfinite(fraction)) return;
    fraction = setting::restingOpacity.bounds->clamp(fraction);
    if (pull_) {
        pull_->settings().defaults().set(keys::RestingOpacity, Value(fraction));
        // The hover state is brought up to date before `isHovering` is asked below.
        pull_->refreshHover();
        // Under the pointer the light stays fully shown; it takes the new opacity when the pointer leaves.
        if (!pull_->isHovering()) pull_->panel().fade(fraction, fadeSeconds);
    }
    opacity.set(fraction);
}

void SettingsModel::setClickMode(bool on) {
    setOnLight(pull_, &PullController::setClickMode, clickMode, on);
}

void SettingsModel::setIdleFlicker(bool on) {
    if (pull_) {
        pull_->settings().defaults().set(keys::IdleFlicker, Value(on));
        pull_->updateMotionGating();
    }
    idleFlicker.set(on);
}

void SettingsModel::setAlwaysStill(bool on) {
    if (pull_) {
        pull_->settings().defaults().set(keys::AlwaysStill, Value(on));
        pull_->updateMotionGating();
    } else {
        // Stored even without the light, unlike the idle flicker above.
        settings_.defaults().set(keys::AlwaysStill, Value(on));
    }
    alwaysStill.set(on);
}

void SettingsModel::setShowInFullScreen(bool on) {
    if (pull_) {
        pull_->setShowInFullScreenApps(on);
    } else {
        settings_.defaults().set(keys::ShowInFullScreenApps, Value(on));
    }
    showInFullScreen.set(on);
}

void SettingsModel::chooseAction(std::optional<Settings::Action> action) {
    // No action becomes an empty set, so a set made here holds one action at most. An unchanged
    // choice ends below, before the light or the layout is touched.
    const Settings::Actions chosen = action ? Settings::Actions{*action} : Settings::Actions{};
    if (chosen == actions_()) return;
    if (pull_) pull_->setPullActions(chosen);
    setActions(chosen);
}

void SettingsModel::resetToDefaults() {
    QStringList ids;
    for (const Design& design : designSources_) ids << design.id;
    // The store is reset first, since nearly all the steps below read their values back from it.
    // The ids of all loaded designs go along for the settings kept per design.
    settings_.resetToDefaults(ids);
    // The light and the mirrors follow what the reset stored.
    chooseDesign(settings_.designID().value_or(QString()));
    // Published directly: the store already holds the value, and `setPullCordShown` would write it
    // again and rebuild the light.
    pullCordShown.set(!settings_.hiddenPullCords().contains(currentDesignID_()));
    slotPlacement.set(settings_.slotPlacement());

    const UserDefaults& stored = settings_.defaults();
    setSizePercent(settings_.sizePercent());
    setCordStyle(settings_.cordStyle());
    setPullSideLeft(settings_.pullSideLeft());
    setGlowSize(settings_.glowSize());

    setFlickerSound(settings_.flickerSound());
    setSoundOn(stored.boolValue(keys::SoundOn));
    setOpacity(settings_.restingOpacity());
    setClickMode(stored.boolValue(keys::ClickMode));
    setIdleFlicker(stored.boolValue(keys::IdleFlicker));
    setAlwaysStill(stored.boolValue(keys::AlwaysStill));
    setShowInFullScreen(stored.boolValue(keys::ShowInFullScreenApps));

    clearShortcut();
    // The lengths are published by the reload below.
    if (pull_) {
        // Called on the light itself, because the model's own length setters return early when the
        // mirror already shows the value.
        pull_->setCordLength(setting::number(setting::cordLengths.reset));
        pull_->setTopCordLength(setting::number(setting::topCordLengths.reset));
    }
    setReverse(stored.boolValue(keys::Reverse));
    setSwing(settings_.swing());
    setMenuScale(true, settings_.menuScale());
    // Reads everything again once the light has taken all the defaults, which also publishes the
    // two lengths set above.
    reload();

    resetNote.set(true);
    afterSeconds(noteSeconds, [this] { resetNote.set(false); });
}

}  // namespace pelm
