/*
 * Reads the values that follow command-line switches and ties each switch to the function that
 * acts on it. `scanSwitches` builds one `Scan`, walks `switches()` from top to bottom and hands
 * that `Scan` to the `act` of each row whose switch, or second name, was given. The row functions
 * then fetch their values back through the `Scan`, whose typed readers all go through `value`.
 * Rows with a null `act` are passed over. Order matters, because a row that returns `Then::stop`
 * keeps the rows below it from acting.
 */
#include "harness/switch_table.h"

#include <QDir>

#include "app/pelm_app.h"
#include "harness/measure_rows.h"
#include "harness/measured_pull.h"
#include "harness/panel_self_tests.h"
#include "harness/picture_rows.h"
#include "harness/small_runners.h"
#include "harness/test_listening.h"
#include "harness/timed_events.h"
#include "light/pull_controller.h"
#include "platform/arguments.h"
#include "system/coffee_mode.h"

namespace pelm::harness {

bool Scan::has(QStringView name) const {
    return arguments_.has(name);
}

// Offsets count from the switch itself: in "--set-action-at 5 fidget", offset 1 gives "5" and
// offset 2 gives "fidget". Nothing here tests whether the argument is itself a switch;
// `optionalValue` adds that test.
std::optional<QString> Scan::value(QStringView name, qsizetype offset) const {
    return arguments_.valueAfter(name, offset);
}

// A missing value and one that does not parse both come back as nothing. A caller that must tell
// them apart asks `value` first, as `coffeeSeconds` does.
std::optional<double> Scan::number(QStringView name, qsizetype offset) const {
    const auto text = value(name, offset);
    return text ? parseNumber(*text) : std::nullopt;
}

std::optional<std::int64_t> Scan::count(QStringView name, qsizetype offset) const {
    const auto text = value(name, offset);
    return text ? parseCount(*text) : std::nullopt;
}

std::optional<QString> Scan::path(QStringView name, qsizetype offset) const {
    const auto text = value(name, offset);
    // An empty argument is refused because it would otherwise resolve to the current folder
    // itself.
    if (!text || text->isEmpty()) return std::nullopt;
    // With /tmp as the current folder, "out" becomes "/tmp/out", while a path that is already
    // absolute stays as it is. Whether the file or folder exists is not checked here.
    return QDir::current().absoluteFilePath(*text);
}

// After "--listen-test-pulls --lit" this gives nothing, and after "--listen-test-pulls out" it
// gives "out". A folder whose own name begins with two dashes has to be written with something
// before them, such as "./". An empty argument is passed on as it is, unlike in `path`.
std::optional<QString> Scan::optionalValue(QStringView name, qsizetype offset) const {
    auto text = value(name, offset);
    if (text && text->startsWith(u"--")) return std::nullopt;
    return text;
}

// The choice is read before `render` runs and may be empty, in which case the empty choice is
// handed back too. `render` must do all its work before it returns: a design change it put off
// until later would come after the restore and stay.
void keepingSavedDesign(PelmApp& app, const std::function<void()>& render) {
    const std::optional<QString> saved = app.settings().designID();
    render();
    app.settings().setDesignID(saved);
}

namespace {

using Read = Switch::Read;

// Without a pull controller nothing is measured, and the scan goes on to the next row.
Then measureFirstPullRow(Scan& scan) {
    if (auto* pull = scan.app().pull()) measureFirstPull(*pull);
    return Then::readOn;
}

// With no argument after the switch, `coffeeTestSeconds` keeps what it had. An argument that does
// not parse is still assigned, as nothing.
Then coffeeSeconds(Scan& scan) {
    // The Coffee end timer in seconds, so that a test need not wait for the minutes chosen.
    if (scan.value(u"--coffee-test-seconds")) coffeeTestSeconds = scan.number(u"--coffee-test-seconds");
    return Then::readOn;
}

// The rows are in the order the launch reads them; each names the module that builds its runner.
constexpr Switch table[] = {
    // Read by the launch itself, before the scan; the first before anything else, and it ends the program.
    {Read::atStartUp, 0, u"--press-pull-shortcut", "display", nullptr},
    {Read::atStartUp, 0, u"--update-feed", "address on this computer", nullptr},
    {Read::atStartUp, 0, u"--test-reset", "", resetTest},
    {Read::atStartUp, 0, u"--appearance", "dark or light", nullptr},
    {Read::atStartUp, 0, u"--reset-onboarding", "", nullptr},
    {Read::atStartUp, 0, u"--fake-first-install", "", nullptr},
    {Read::atStartUp, 0, u"--hint", "", nullptr},
    {Read::atStartUp, 0, u"--welcome", "", nullptr},
    // Read by what uses them.
    {Read::whereUsed, 0, u"--log-events", "", nullptr},
    {Read::whereUsed, 0, u"--log-music", "", nullptr},
    {Read::whereUsed, 0, u"--log-flicker-steps", "", nullptr},
    {Read::whereUsed, 0, u"--switch-designs", "", nullptr},
    {Read::whereUsed, 0, u"--simulate-reduce-motion", "", nullptr},
    {Read::whereUsed, 0, u"--simulate-low-power", "", nullptr},
    {Read::whereUsed, 0, u"--fake-update-from", "build", nullptr},
    // The scan.
    {Read::inScan, 1, u"--self-test-pulls", "count", selfTestPullsRow},
    {Read::inScan, 2, u"--measure-first-pull", "", measureFirstPullRow},
    {Read::inScan, 3, u"--measure-switches", "count", measureSwitchesRow},
    {Read::inScan, 4, u"--measure-load", "", measureLoadRow},
    {Read::inScan, 5, u"--scripted-pulls", "script", scriptedPullsRow},
    {Read::inScan, 6, u"--test-hover", "", testHoverRow},
    {Read::inScan, 7, u"--lit", "", holdLight, u"--unlit"},
    {Read::inScan, 8, u"--test-play-pause", "", playPauseTest},
    {Read::inScan, 9, u"--test-wallpaper", "light-picture dark-picture", wallpaperTest},
    {Read::inScan, 10, u"--press-key-at", "times", pressKeyAt},
    {Read::inScan, 11, u"--wake-at", "times", wakeAt},
    {Read::inScan, 12, u"--type-key-at", "times key-code", typeKeyAt},
    {Read::inScan, 13, u"--listen-test-pulls", "[folder]", listenForTestNotifications},
    {Read::inScan, 14, u"--coffee-test-seconds", "seconds", coffeeSeconds},
    {Read::inScan, 15, u"--set-action-at", "time action", setActionAt},
    {Read::inScan, 16, u"--simulate-low-battery-at", "time", simulateLowBatteryAt},
    {Read::inScan, 17, u"--save-report-at", "time folder", saveReportAt},
    {Read::inScan, 18, u"--music-pulls", "times", musicPulls},
    {Read::inScan, 19, u"--quit-at", "time", quitAt},
    {Read::inScan, 20, u"--print-design", "", printDesign},
    {Read::inScan, 21, u"--render-design-previews", "folder", renderDesignPreviewsRow},
    {Read::inScan, 22, u"--pulse-check", "", pulseCheck},
    {Read::inScan, 23, u"--dump-glows", "folder", dumpGlows},
    {Read::inScan, 24, u"--render-glow-sheet", "file [name]", renderGlowSheetRow},
    {Read::inScan, 25, u"--render-round19", "folder", renderRound19Row},
    {Read::inScan, 26, u"--test-picker", "picture", wallpaperPickerTest},
    {Read::inScan, 27, u"--glow-edges", "file", glowEdgesRow},
    {Read::inScan, 28, u"--render-round18", "folder", renderRound18Row},
    {Read::inScan, 29, u"--render-bulb-checks", "folder", renderBulbChecksRow},
    {Read::inScan, 30, u"--panel-height-share", "share", panelHeightShare},
    {Read::inScan, 31, u"--panel-height", "", panelHeight},
    {Read::inScan, 32, u"--show-panel", "", showPanel},
    {Read::inScan, 33, u"--test-pause", "", testPauseRow},
    {Read::inScan, 34, u"--measure-idle-flicker", "", measureIdleFlickerRow},
    {Read::inScan, 35, u"--render-menu-icons", "folder", renderMenuIconsRow},
    {Read::inScan, 36, u"--render-round20", "folder", renderRound20Row},
    {Read::inScan, 37, u"--report-settings", "", reportSettings},
    {Read::inScan, 38, u"--check-panes", "", checkPanes},
    {Read::inScan, 39, u"--render-menu", "folder", renderMenuRow},
    {Read::inScan, 40, u"--menu-tour", "folder", menuTourRow},
    {Read::inScan, 41, u"--measure-panel", "count", measurePanelRow},
    {Read::inScan, 42, u"--measure-cold-pulls", "count", measureColdPullsRow},
    {Read::inScan, 43, u"--measure-after-idle", "seconds", measureAfterIdleRow},
    {Read::inScan, 44, u"--measure-long-use", "pulls switches", measureLongUseRow},
    {Read::inScan, 45, u"--measure-launch", "", measureLaunchRow},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run and callers may keep it
// or pointers to its rows.
std::span<const Switch> switches() {
    return table;
}

}  // namespace pelm::harness
