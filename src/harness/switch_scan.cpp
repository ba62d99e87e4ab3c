#include "harness/switch_scan.h"

#include "app/pelm_app.h"
#include "harness/design_measures.h"
#include "harness/hover_test.h"
#include "harness/measured_pull.h"
#include "harness/panel_measure.h"
#include "harness/pause_test.h"
#include "harness/scripted_pulls.h"
#include "harness/self_test.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "onboarding/updates.h"
#include "platform/application.h"
#include "platform/arguments.h"
#include "platform/clock.h"
#include "platform/system_log.h"
#include "platform/test_notifications.h"
#include "settings_panel/settings_controller.h"
#include "system/coffee_mode.h"

namespace pelm::harness {
namespace {

// "--lit" and "--unlit": the light held lit or dark, whatever the desktop's mode, once start-up set it.
void holdLight(PelmApp& app, const Arguments& arguments) {
    if (!app.pull() || !(arguments.has(u"--lit") || arguments.has(u"--unlit"))) return;
    const bool lit = arguments.has(u"--lit");
    app.pull()->actions().testHeldLit = lit;
    for (const double at : {0.5, 1.8}) {
        Clock::shared().after(at, &app, [&app, lit] {
            app.panel()->view().setLit(lit, 0, 0);
            app.pull()->updateMotionGating();
        });
    }
}

void quitApplication() {
    if (auto* application = Application::instance()) application->quit();
}

// The timed test events that come after the test notifications: the quit moment last.
void scheduleQuit(PelmApp& app, const Arguments& arguments) {
    if (arguments.has(u"--music-pulls")) return;  // the music pulls settle their own quit moment
    auto value = arguments.valueAfter(u"--quit-at");
    if (!value) return;
    auto moment = parseNumber(*value);
    if (!moment) return;
    Clock::shared().after(*moment, &app, quitApplication);
}

// Outside test scripts drive the program through notifications; only those of the parts built so far.
void listenForTestNotifications(const Arguments& arguments) {
    if (!arguments.has(u"--listen-test-pulls")) return;
    if (!observeTestNotification(QStringLiteral("site.pelm.test.update-install"),
                                 [] { Updates::shared().install(); }))
        systemLog("Pelmlight: no session bus to hear test notifications on");
}

}  // namespace

void scanSwitches(PelmApp& app, const Arguments& arguments) {
    PullController& pull = *app.pull();
    const auto count = [&](QStringView name) -> std::optional<std::int64_t> {
        const auto value = arguments.valueAfter(name);
        return value ? parseCount(*value) : std::nullopt;
    };
    if (const auto n = count(u"--self-test-pulls"))
        startSelfTest(pull, *n, arguments.has(u"--switch-designs"));
    if (arguments.has(u"--measure-first-pull")) measureFirstPull(pull);
    if (const auto n = count(u"--measure-switches")) measureSwitches(pull, *n);
    if (arguments.has(u"--measure-load")) {
        measureLoad(pull);
        return quitApplication();
    }
    if (const auto spec = arguments.valueAfter(u"--scripted-pulls")) runScriptedPulls(pull, *spec);
    if (arguments.has(u"--test-hover")) runHoverTest(pull);
    holdLight(app, arguments);
    listenForTestNotifications(arguments);
    // The Coffee end timer in seconds, so that a test need not wait for the minutes chosen.
    if (const auto value = arguments.valueAfter(u"--coffee-test-seconds"))
        coffeeTestSeconds = parseNumber(*value);
    // The timed test events stand in the middle of the order; the quit moment is the last of them.
    scheduleQuit(app, arguments);
    if (arguments.has(u"--print-design"))
        printLine(QStringLiteral("Pelmlight design at launch: ") + app.shownDesign().id);
    if (arguments.has(u"--pulse-check") && app.panel())
        Clock::shared().after(1.5, &app, [&app] { app.panel()->view().pulseCheck(); });
    if (arguments.has(u"--test-pause"))
        Clock::shared().after(2.0, &app, [&app] { runPauseTest(*app.pull()); });
    if (arguments.has(u"--measure-idle-flicker"))
        Clock::shared().after(1.0, &app, [&app] { beginFlickerMeasure(*app.pull()); });
    if (const auto n = count(u"--measure-panel")) {
        SettingsController& settings = *app.settingsController();
        measurePanelCycles(
            pull, *n, [&settings] { settings.showBesideLight(); }, [&settings] { settings.close(); });
    }
    if (const auto n = count(u"--measure-cold-pulls")) measureColdPulls(pull, *n);
    if (const auto value = arguments.valueAfter(u"--measure-after-idle"))
        if (const auto seconds = parseNumber(*value)) measureAfterIdle(pull, *seconds);
}

}  // namespace pelm::harness
