// What the pull engine hears of the desktop once the light is up: power, Coffee mode, the windows and
// workspaces, the session and the animation setting. Installed once at launch and never removed.

#include "designs/design.h"
#include "designs/desktop_state.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/dark_screens.h"
#include "platform/floating_window.h"
#include "platform/motion_preference.h"
#include "platform/session_watch.h"
#include "platform/window_list.h"
#include "system/coffee_mode.h"
#include "system/power_watch.h"

namespace pelm {
namespace {

int regularWindows(const std::vector<ClientWindow>& windows) {
    int count = 0;
    for (const ClientWindow& window : windows) {
        if (window.kind == WindowKind::normal && !window.transient) ++count;
    }
    return count;
}

}  // namespace

void PullController::start() {
    observeSystem();
    updateMotionGating();
    refreshHover();
}

void PullController::observeSystem() {
    power().onChange = [this] {
        updateMotionGating();
        coffee().checkBattery();
        coffeeLookChanged();
    };
    coffee().onChange = [this](bool on) {
        coffeeLookChanged();
        if (onCoffeeChange) onCoffeeChange(on);
    };
    coffee().onEnded = [this](const QString& reason) { actions_->coffeeEnded(reason); };

    windowCount_ = regularWindows(windows_.windows());
    windows_.onWindowsChange = whileAlive([this] {
        // Whether the light's window is covered may have changed.
        idleConditionChanged();
        const int count = regularWindows(windows_.windows());
        const int before = windowCount_;
        windowCount_ = count;
        // A program's window coming or going moves the bottom panel's task list, and a slot machine
        // standing on it.
        const Design& design = view_.design();
        if (design.slot && design.slotInDock && count != before)
            place(count > before ? QStringLiteral("an app opened") : QStringLiteral("an app quit"));
    });
    windows_.onActiveChange = whileAlive([this] { repairDangle(QStringLiteral("app activated")); });

    SessionWatch& session = SessionWatch::shared();
    DarkScreens& screens = DarkScreens::shared();
    // The screens sleep with the computer, and while the screen saver darkens them with the computer awake.
    systemAsleep_ = session.asleep();
    screensDark_ = screens.dark();
    screensAsleep_ = systemAsleep_ || screensDark_;
    sessionInactive_ = !session.active();
    session.onSleepChanged = whileAlive([this](bool asleep) {
        systemAsleep_ = asleep;
        setScreensAsleep(systemAsleep_ || screensDark_);
        if (!asleep && onWake) onWake();
    });
    screens.onChange = whileAlive([this](bool dark) {
        screensDark_ = dark;
        setScreensAsleep(systemAsleep_ || screensDark_);
    });
    session.onActiveChanged = whileAlive([this](bool active) { setSessionActive(active); });
    MotionPreference::shared().onChange = whileAlive([this](bool reduces) {
        setDesktopReducesMotion(reduces);
        idleConditionChanged();
    });
}

void PullController::setScreensAsleep(bool asleep) {
    screensAsleep_ = asleep;
    idleConditionChanged();
}

void PullController::setSessionActive(bool active) {
    sessionInactive_ = !active;
    idleConditionChanged();
}

void PullController::idleConditionChanged() {
    updateMotionGating();
    coffeeLookChanged();
}

void PullController::coffeeLookChanged() {
    view_.setCoffeeLook(coffee().isOn());
}

}  // namespace pelm
