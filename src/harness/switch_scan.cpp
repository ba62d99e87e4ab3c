#include "harness/switch_scan.h"

#include "app/pelm_app.h"
#include "harness/measured_pull.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "onboarding/updates.h"
#include "platform/application.h"
#include "platform/arguments.h"
#include "platform/clock.h"
#include "platform/system_log.h"
#include "platform/test_notifications.h"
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
    if (arguments.has(u"--measure-first-pull") && app.pull()) measureFirstPull(*app.pull());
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
}

}  // namespace pelm::harness
