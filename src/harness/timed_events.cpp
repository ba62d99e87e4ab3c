#include "harness/timed_events.h"

#include <QPointer>

#include "app/pelm_app.h"
#include "harness/runner_tools.h"
#include "harness/switch_table.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "platform/arguments.h"
#include "platform/key_strokes.h"
#include "platform/system_log.h"
#include "store/event_log.h"
#include "system/music_key.h"
#include "system/power_watch.h"

namespace pelm::harness {
namespace {

QList<double> moments(Scan& scan, QStringView name) {
    const auto text = scan.value(name);
    return text ? parseNumberList(*text) : QList<double>{};
}

void pressPlayPause(PelmApp& app) {
    EventLog::shared().add(QStringLiteral("test"), QStringLiteral("Play/Pause key pressed"));
    app.pull()->music().press(MusicKey::playPauseKey);
}

// The timed events whose moments run one handler of the application each, in this order.
struct TimedEvent {
    QStringView name;
    void (*handler)(PelmApp&) = nullptr;
};
constexpr TimedEvent timedEvents[] = {
    {u"--press-key-at", pressPlayPause},
    {u"--wake-at", [](PelmApp& app) { app.handleWake(); }},
};

Then scheduleTimedEvent(Scan& scan, QStringView name) {
    for (const TimedEvent& event : timedEvents) {
        if (event.name != name) continue;
        for (const double at : moments(scan, name))
            later(at, [&app = scan.app(), handler = event.handler] { handler(app); });
    }
    return Then::readOn;
}

void typeKey(std::uint16_t code) {
    // Logged as typed only once the display took the stroke: a key with no place on this keyboard, or a
    // display without made-up input, types nothing.
    if (typeKeyIntoFrontProgram(code)) {
        EventLog::shared().add(QStringLiteral("test"),
                               QStringLiteral("key %1 typed into the front app").arg(code));
    } else {
        EventLog::shared().add(
            QStringLiteral("test"),
            QStringLiteral("key %1 not typed: no such key here, or the display takes no made-up keys")
                .arg(code));
    }
}

void simulateLowBattery(PelmApp& app) {
    pretendLowBattery = true;
    EventLog::shared().add(QStringLiteral("test"),
                           QStringLiteral("battery now pretends to be under 20% and not charging"));
    // The light weighs its power state again at once, as after a real change of the battery.
    if (auto& onChange = app.pull()->power().onChange) onChange();
}

}  // namespace

Then pressKeyAt(Scan& scan) {
    return scheduleTimedEvent(scan, u"--press-key-at");
}

Then wakeAt(Scan& scan) {
    return scheduleTimedEvent(scan, u"--wake-at");
}

Then typeKeyAt(Scan& scan) {
    const auto code = scan.value(u"--type-key-at", 2);
    const auto keyCode = code ? parseKeyCode(*code) : std::nullopt;
    if (!keyCode) return Then::readOn;
    for (const double at : moments(scan, u"--type-key-at")) later(at, [code = *keyCode] { typeKey(code); });
    return Then::readOn;
}

Then setActionAt(Scan& scan) {
    const auto at = scan.number(u"--set-action-at");
    const auto name = scan.value(u"--set-action-at", 2);
    if (!at || !name) return Then::readOn;
    // Any text that names no action, "fidget" among them, leaves none: a pull then only moves the light.
    Settings::Actions actions;
    if (const auto action = Settings::actionNames.named(*name)) actions.insert(*action);
    later(*at, [&app = scan.app(), actions] { app.pull()->setPullActions(actions); });
    return Then::readOn;
}

Then simulateLowBatteryAt(Scan& scan) {
    if (const auto at = scan.number(u"--simulate-low-battery-at"))
        later(*at, [&app = scan.app()] { simulateLowBattery(app); });
    return Then::readOn;
}

void saveReport(PelmApp& app, const std::optional<QString>& folder) {
    EventLog& log = EventLog::shared();
    log.add(QStringLiteral("report"), QStringLiteral("Save a pull log clicked"));
    const auto written = log.writePullLog(app.pull()->statusText(), folder);
    printLine(QStringLiteral("Pelmlight report: ") + written.value_or(QStringLiteral("NOT written")));
}

Then saveReportAt(Scan& scan) {
    const auto at = scan.number(u"--save-report-at");
    const auto folder = scan.path(u"--save-report-at", 2);
    if (!at || !folder) return Then::readOn;
    later(*at, [&app = scan.app(), folder] { saveReport(app, folder); });
    return Then::readOn;
}

Then musicPulls(Scan& scan) {
    if (!scan.value(u"--music-pulls")) return Then::readOn;
    const QList<double> times = moments(scan, u"--music-pulls");
    for (qsizetype i = 0; i < times.size(); ++i) {
        const QString number = QString::number(i + 1);
        later(times[i], [number, app = QPointer<PelmApp>(&scan.app())] {
            printLine(QStringLiteral("Pelmlight music test: pull ") + number);
            // A real pull: the saved pull actions run as for the user's own.
            if (app) app->pull()->performPullAction(false);
        });
        later(times[i] + 3, [&app = scan.app(), number] {
            printLine(QStringLiteral("Pelmlight music test: 3 s after pull ") + number + ": bulb lit " +
                      trueFalse(app.panel()->view().isLit()));
        });
    }
    // The last moment as given, not the latest one.
    const auto quitMoment = scan.number(u"--quit-at");
    quitAfter(quitMoment ? *quitMoment : (times.isEmpty() ? 0 : times.back()) + 4);
    return Then::readOn;
}

Then quitAt(Scan& scan) {
    // With music pulls, those set the quit moment.
    if (scan.has(u"--music-pulls")) return Then::readOn;
    if (const auto at = scan.number(u"--quit-at")) quitAfter(*at);
    return Then::readOn;
}

}  // namespace pelm::harness
