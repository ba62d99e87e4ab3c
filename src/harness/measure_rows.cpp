/*
 * Connects command-line switches to the runs they start. A row reads its value from the scan and
 * calls its runner only when both the value and the part of the app it needs are there; otherwise
 * it does nothing and prints nothing. Reading then goes on, so several rows can act in one launch.
 * The load measure is the exception: once it has run, it stops the reading.
 */
#include "harness/measure_rows.h"

#include "app/pelm_app.h"
#include "harness/design_measures.h"
#include "harness/hover_test.h"
#include "harness/launch_frame.h"
#include "harness/long_use.h"
#include "harness/measured_pull.h"
#include "harness/panel_measure.h"
#include "harness/pause_test.h"
#include "harness/runner_tools.h"
#include "harness/scripted_pulls.h"
#include "harness/self_test.h"
#include "harness/small_runners.h"
#include "harness/switch_table.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/floating_window.h"
#include "settings_panel/settings_controller.h"

namespace pelm::harness {

Then selfTestPullsRow(Scan& scan) {
    const auto count = scan.count(u"--self-test-pulls");
    // The count is optional and the light may be absent, so both are checked before either is
    // dereferenced.
    if (count && scan.app().pull()) startSelfTest(*scan.app().pull(), *count, scan.has(u"--switch-designs"));
    return Then::readOn;
}

Then measureSwitchesRow(Scan& scan) {
    const auto count = scan.count(u"--measure-switches");
    if (count && scan.app().pull()) measureSwitches(*scan.app().pull(), *count);
    return Then::readOn;
}

Then measureLoadRow(Scan& scan) {
    if (!scan.app().pull()) return Then::readOn;
    // This measure is finished when the call returns, so the row itself can end the program; the
    // other runners are left to go on after their rows return.
    measureLoad(*scan.app().pull());
    quit();
    return Then::stop;
}

Then scriptedPullsRow(Scan& scan) {
    const auto script = scan.value(u"--scripted-pulls");
    if (script && scan.app().pull()) runScriptedPulls(*scan.app().pull(), *script);
    return Then::readOn;
}

Then testHoverRow(Scan& scan) {
    if (scan.app().pull()) runHoverTest(*scan.app().pull());
    return Then::readOn;
}

Then testPauseRow(Scan& scan) {
    // The callback holds the app rather than the light, and asks for the light only when the 2 s
    // are over. If there is none by then, the test does not start.
    later(2.0, [&app = scan.app()] {
        if (app.pull()) runPauseTest(*app.pull());
    });
    return Then::readOn;
}

Then measureIdleFlickerRow(Scan& scan) {
    // Read now and captured by value, because the scan itself is not kept for the delayed
    // callback.
    const FlickerSteps steps =
        scan.has(u"--log-flicker-steps") ? FlickerSteps::sampled : FlickerSteps::planned;
    later(1.0, [&app = scan.app(), steps] {
        if (app.pull()) beginFlickerMeasure(*app.pull(), steps);
    });
    return Then::readOn;
}

Then measurePanelRow(Scan& scan) {
    const auto count = scan.count(u"--measure-panel");
    PelmApp& app = scan.app();
    // Without a count, a light or a settings controller neither the panel cycles nor the status
    // item's measure is started.
    if (!count || !app.pull() || !app.settingsController()) return Then::readOn;
    SettingsController& panel = *app.settingsController();
    // The runner gets opening and closing as callbacks, so it needs to know neither the app nor
    // the controller. Both are captured by reference and must outlive the cycles.
    measurePanelCycles(
        *app.pull(), *count, [&app] { app.openSettingsNearBulb(); }, [&panel] { panel.close(); });
    scheduleStatusItemMeasure(scan);
    return Then::readOn;
}

Then measureColdPullsRow(Scan& scan) {
    const auto count = scan.count(u"--measure-cold-pulls");
    if (count && scan.app().pull()) measureColdPulls(*scan.app().pull(), *count);
    return Then::readOn;
}

Then measureAfterIdleRow(Scan& scan) {
    const auto seconds = scan.number(u"--measure-after-idle");
    if (seconds && scan.app().pull()) measureAfterIdle(*scan.app().pull(), *seconds);
    return Then::readOn;
}

Then measureLongUseRow(Scan& scan) {
    const auto pulls = scan.count(u"--measure-long-use");
    // The second value after the same switch. Both numbers must be present: with only the pulls
    // given, nothing is measured.
    const auto switches = scan.count(u"--measure-long-use", 2);
    if (pulls && switches && scan.app().pull()) measureLongUse(*scan.app().pull(), *pulls, *switches);
    return Then::readOn;
}

Then measureLaunchRow(Scan& scan) {
    BulbPanel* panel = scan.app().panel();
    // The filter goes on the window's content widget, so a panel without content is passed over.
    if (panel && panel->window().content()) measureLaunch(*panel->window().content());
    return Then::readOn;
}

}  // namespace pelm::harness
