/*
 * Applies a fixed series of conditions to the live light and prints what its motion does under
 * each. runPauseTest() sets the starting state and enters runStep(), which applies one table entry
 * and schedules printState(); that prints a line and calls runStep() for the next index until the
 * table runs out. The steps share one PullController and nothing is reset between them, so each
 * state carries over until a later step undoes it.
 */
#include "harness/pause_test.h"

#include <QString>
#include <functional>
#include <vector>

#include "designs/image_art.h"
#include "harness/runner_tools.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/floating_window.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "system/power_watch.h"

namespace pelm::harness {
namespace {

struct PauseStep {
    QString label;
    std::function<void(PullController&)> action;
};

QString onOff(bool on) {
    return on ? QStringLiteral("ON") : QStringLiteral("off");
}

// Only the program itself shows and hides the light's window, so nothing else tells the gating.
void setWindowShown(PullController& pull, bool shown) {
    FloatingWindow& window = pull.panel().window();
    shown ? window.orderFront() : window.orderOut();
    pull.updateMotionGating();
}

void setLitNow(PullController& pull, bool lit) {
    pull.view().setLit(lit, 0, 0);
    pull.updateMotionGating();
}

// Reports the change through the power watcher's own callback instead of calling
// updateMotionGating() here, as the other helpers do. An empty `saving` removes the override,
// which is different from forcing false.
void setSavingPower(PullController& pull, std::optional<bool> saving) {
    pull.power().testOverride = saving;
    if (pull.power().onChange) pull.power().onChange();
}

void setReduceMotion(PullController& pull, std::optional<bool> reduce) {
    pull.reduceMotionOverride = reduce;
    pull.updateMotionGating();
}

// Writes the stored setting itself, not an override, so the value of the last step stays behind
// after the run.
void setAlwaysStill(PullController& pull, bool still) {
    pull.settings().defaults().set(keys::AlwaysStill, Value(still));
    pull.updateMotionGating();
}

// Order matters: after the start entry, each condition is followed directly by the entry that
// undoes it. A new condition needs such a partner, or the lines after it show its effect too. The
// table is built once, so the references handed out stay valid.
const std::vector<PauseStep>& pauseSteps() {
    static const std::vector<PauseStep> steps{
        {QStringLiteral("start (lit, nothing paused)"), [](PullController&) {}},
        {QStringLiteral("screens went to sleep"), [](PullController& pull) { pull.setScreensAsleep(true); }},
        {QStringLiteral("screens woke"), [](PullController& pull) { pull.setScreensAsleep(false); }},
        {QStringLiteral("switched to another user"),
         [](PullController& pull) { pull.setSessionActive(false); }},
        {QStringLiteral("switched back"), [](PullController& pull) { pull.setSessionActive(true); }},
        {QStringLiteral("window not visible (as when locked)"),
         [](PullController& pull) { setWindowShown(pull, false); }},
        {QStringLiteral("window visible again (unlocked)"),
         [](PullController& pull) { setWindowShown(pull, true); }},
        {QStringLiteral("bulb dark (as in Dark Mode)"), [](PullController& pull) { setLitNow(pull, false); }},
        {QStringLiteral("bulb lit again (Light Mode)"), [](PullController& pull) { setLitNow(pull, true); }},
        {QStringLiteral("saving power (Low Power Mode or battery under 20%, simulated)"),
         [](PullController& pull) { setSavingPower(pull, true); }},
        {QStringLiteral("power back to normal"),
         [](PullController& pull) { setSavingPower(pull, std::nullopt); }},
        {QStringLiteral("Reduce Motion on (simulated)"),
         [](PullController& pull) { setReduceMotion(pull, true); }},
        {QStringLiteral("Reduce Motion off"),
         [](PullController& pull) { setReduceMotion(pull, std::nullopt); }},
        {QStringLiteral("Always still on"), [](PullController& pull) { setAlwaysStill(pull, true); }},
        {QStringLiteral("Always still off"), [](PullController& pull) { setAlwaysStill(pull, false); }},
    };
    return steps;
}

// Declared ahead because printState() and runStep() call each other.
void runStep(PullController& pull, std::size_t index);

void printState(PullController& pull, std::size_t index) {
    QString line = QStringLiteral("Pelmlight pause test: ") + pauseSteps()[index].label +
                   QStringLiteral(": blinking ") + onOff(pull.isBlinkingNow()) +
                   QStringLiteral(", idle flicker ") + onOff(pull.idleFlickerArmed());
    const ImageArt& art = pull.view().art();
    // Designs without tilting pieces have no swing to report, so their line ends at the idle
    // flicker.
    if (!art.tilts().empty())
        line += QStringLiteral(", chilli swing on a pull ") + onOff(art.motionAllowed());
    printLine(line);
    runStep(pull, index + 1);
}

void runStep(PullController& pull, std::size_t index) {
    // With fifteen entries, index 15 ends the run; the return keeps it from reaching the table.
    if (index >= pauseSteps().size()) {
        printLine("Pelmlight pause test: done");
        quit();
        return;
    }
    pauseSteps()[index].action(pull);
    // The wait gives the change a second to take effect before it is read. `pull` is captured by
    // reference and must outlive the whole run; `index` is copied because this call will have
    // returned.
    later(1.0, [&pull, index] { printState(pull, index); });
}

}  // namespace

void runPauseTest(PullController& pull) {
    // The first table entry does nothing, so the lit, fully opaque light its label speaks of is
    // set up here.
    pull.view().setLit(true, 0, 0);
    pull.panel().window().setAlpha(1);
    pull.updateMotionGating();
    // The real power state is printed first because the early steps run without a power override,
    // and it may affect what they show.
    printLine(
        QStringLiteral("Pelmlight pause test: real power state now: Low Power Mode %1, battery under 20% %2")
            .arg(pull.power().lowPowerMode() ? QStringLiteral("on") : QStringLiteral("off"),
                 yesNo(PowerWatch::isBatteryLow())));
    runStep(pull, 0);
}

}  // namespace pelm::harness
