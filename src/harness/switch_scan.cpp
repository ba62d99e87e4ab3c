#include "harness/switch_scan.h"

#include "app/pelm_app.h"
#include "harness/measured_pull.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "onboarding/updates.h"
#include "platform/application.h"
#include "platform/arguments.h"
#include "platform/clock.h"
#include "platform/system_log.h"
#include "platform/test_notifications.h"
#include "system/coffee_mode.h"

namespace pelm::harness {
namespace {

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
