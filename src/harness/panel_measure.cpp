/*
 * Times the settings panel and the idle flicker by hooking into the running light and printing
 * what happened. For the panel, measurePanelCycles starts the frame record and the motion, then
 * step calls itself through a timer, alternating open and close, until report sets the frame gaps
 * against the list of panel events. One shared PanelCycles carries the state from timer to timer
 * and lives as long as a pending timer holds it. The flicker part installs a callback on the pull
 * controller, which prints each plan and can sample the screen while it plays.
 */
#include "harness/panel_measure.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "designs/image_art.h"
#include "harness/frame_times.h"
#include "harness/runner_tools.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/layers/display_link.h"
#include "platform/system_log.h"

namespace pelm::harness {
namespace {

constexpr Seconds stepInterval = 0.3;

// "39: 53%": a step's time in milliseconds and its brightness.
QString brightnessStep(Seconds time, double brightness) {
    return QString::number(time * 1000, 'f', 0) + QStringLiteral(": ") +
           QString::number(brightness * 100, 'f', 0) + QLatin1Char('%');
}

// The lit layer's opacity as the screen shows it, each frame for 0.45 s; then every change is printed.
void sampleFlickerOnScreen(BulbView& view) {
    struct Sampling {
        std::vector<std::pair<Seconds, double>> samples;
        std::unique_ptr<DisplayLink> link;
    };
    // The end timer owns this state, and the link's callback gets a bare pointer to the samples,
    // since a shared pointer there would make the state own itself. The samples are declared
    // before the link, so the link is destroyed first.
    auto sampling = std::make_shared<Sampling>();
    const Seconds start = Clock::shared().uptime();
    sampling->link = std::make_unique<DisplayLink>([&view, samples = &sampling->samples](Seconds time) {
        samples->emplace_back(time, view.art().onLayer()->presented(time).opacity);
    });
    sampling->link->start();
    later(0.45, [sampling, start] {
        // The link stops before the list is read, so no sample is added during the loop.
        sampling->link.reset();
        QStringList seen;
        std::optional<double> last;
        for (const auto& [time, opacity] : sampling->samples) {
            // Compared with the last value printed, not with the last sample, so a slow drift
            // still shows: after 1.000, a sample of 0.997 is skipped, but 0.994 is 0.006 away and
            // is printed.
            if (last && std::abs(opacity - *last) < 0.005) continue;
            last = opacity;
            seen << brightnessStep(time - start, opacity);
        }
        printLine(QStringLiteral("Pelmlight measure: idle flicker on screen (ms: brightness, each change "
                                 "seen by the screen) ") +
                  seen.join(QStringLiteral(", ")));
    });
}

// The references to the light must outlive the run. frames is built from pull by its default
// initialiser, so pull has to stay declared before it.
struct PanelCycles {
    PullController& pull;
    std::int64_t steps = 0;
    std::function<void()> open;
    std::function<void()> close;
    std::vector<PanelEvent> events;
    std::vector<double> openings;
    std::vector<double> closings;
    FrameTimes frames{pull};
};

void report(const std::shared_ptr<PanelCycles>& run) {
    // Recording ends before the times are read, so the gaps, their count and the summary all come
    // from the same finished list.
    run->frames.stop();
    const std::vector<Seconds>& frames = run->frames.times();
    const std::vector<FrameGap> gaps = frameGaps(frames);
    for (const FrameGap& gap : longestGaps(gaps, 3)) printLine(panelGapLine(gap, run->events));
    printLine(QStringLiteral(
                  "Pelmlight measure: %1 opens and %2 closes; longest gap between animation frames %3 ms (%4 "
                  "frames); opening took %5 ms, closing %6 ms on the animation thread")
                  .arg(run->openings.size())
                  .arg(run->closings.size())
                  .arg(milliseconds(longestGap(gaps)), QString::number(frames.size()),
                       millisecondRange(run->openings), millisecondRange(run->closings)));
    printLine("Pelmlight measure: done; quitting in 6 s");
    quitAfter(6.0);
}

void step(const std::shared_ptr<PanelCycles>& run, std::int64_t index) {
    // Also the way out for a count of 0: there are no steps, so the report follows after half a
    // second with no opens and no closes.
    if (index >= run->steps) {
        later(0.5, [run] { report(run); });
        return;
    }
    const double start = Clock::shared().uptime();
    // Stamped before the call, so an event carries the moment its opening or closing began, not
    // when it was over.
    run->events.push_back({start, panelStepLabel(index)});
    const bool opening = index % 2 == 0;
    (opening ? run->open : run->close)();
    (opening ? run->openings : run->closings).push_back(Clock::shared().uptime() - start);
    // Counted from the end of this step: an opening that takes 40 ms puts the next step about 340
    // ms after this one began.
    later(stepInterval, [run, index] { step(run, index + 1); });
}

}  // namespace

// Two steps make one numbered pair: step 4 is "open #3" and step 5 is "close #3", as 4 / 2 and 5 /
// 2 both give 2.
QString panelStepLabel(std::int64_t step) {
    return (step % 2 == 0 ? QStringLiteral("open #") : QStringLiteral("close #")) +
           QString::number(step / 2 + 1);
}

QString panelGapLine(const FrameGap& gap, const std::vector<PanelEvent>& events) {
    // Searched from the back, so the first match is the latest event; this relies on the events
    // being in order of time. For a gap from 10.000 s an event at 10.0008 still counts, one at
    // 10.002 does not.
    const auto before = std::find_if(events.rbegin(), events.rend(), [&](const PanelEvent& event) {
        return event.time <= gap.start + 0.001;
    });
    const double since = before == events.rend() ? 0 : gap.start - before->time;
    const QString label = before == events.rend() ? QStringLiteral("start") : before->label;
    return QStringLiteral("Pelmlight measure: gap %1 ms, %2 ms after %3")
        .arg(milliseconds(gap.length), milliseconds(since), label);
}

void measurePanelCycles(PullController& pull, std::int64_t count, std::function<void()> open,
                        std::function<void()> close) {
    // Twice the count must still be a count.
    const std::int64_t cycles =
        std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int64_t>::max() / 2);
    // Seven values are given and frames is left to its default initialiser, which takes the pull
    // controller named first.
    auto run = std::make_shared<PanelCycles>(
        PanelCycles{pull, cycles * 2, std::move(open), std::move(close), {}, {}, {}});
    printLine(QStringLiteral("Pelmlight measure: %1 panel open/close cycles, starting in 2 s").arg(cycles));
    later(2.0, [run] {
        // The record starts ahead of the motion, so the first frames of the loop are in it.
        run->frames.start();
        run->pull.startMotion();
        step(run, 0);
    });
}

void beginFlickerMeasure(PullController& pull, FlickerSteps steps) {
    // The callback is stored in the controller it refers to, so that reference lasts as long as
    // the callback can be called.
    pull.onIdleFlicker = [&pull, steps](const ImageArt::DipPlan& plan) {
        QStringList planned;
        for (const auto& [time, brightness] : plan) planned << brightnessStep(time, brightness);
        printLine(QStringLiteral("Pelmlight measure: idle flicker at %1 s; planned steps (ms: brightness) %2")
                      .arg(QString::number(systemUptime(), 'f', 2), planned.join(QStringLiteral(", "))));
        if (steps == FlickerSteps::sampled) sampleFlickerOnScreen(pull.view());
    };
    // The gating is worked out after the lit state, the alpha and the measuring flag are set, and
    // the armed state is read last, so the printed answer reflects all of them.
    pull.idleForMeasurement = true;
    pull.view().setLit(true, 0, 0);
    pull.panel().window().setAlpha(1);
    pull.updateMotionGating();
    printLine(QStringLiteral("Pelmlight measure: bulb lit on screen; idle flicker scheduled: ") +
              trueFalse(pull.idleFlickerArmed()));
}

}  // namespace pelm::harness
