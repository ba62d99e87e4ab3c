/*
 * Times what a change of design costs on the live light. The switching run is a chain of steps: a
 * step shows the next design, counts the art on screen, swings the pull over and books its
 * successor through later(), while a shared SwitchRun carries the results along. The step that
 * finds the count reached stops the frame log, lets the light go, prints the summary and quits the
 * program. The load run is a plain loop that returns to its caller. Both time a design through
 * showDesignTimed, so their durations cover the same work: the switch and a repaint.
 */
#include "harness/design_measures.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <set>

#include "harness/frame_gaps.h"
#include "harness/frame_times.h"
#include "harness/runner_tools.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/layers/layer.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/shape_layer.h"
#include "platform/system_log.h"

namespace pelm::harness {

const Design* designAfterShown(const PullController& pull) {
    const std::vector<Design>& designs = pull.designs();
    const QString& shown = pull.view().design().id;
    // Matched by id, so the design on show need not be the same object as the list's entry.
    const auto found =
        std::find_if(designs.begin(), designs.end(), [&](const Design& d) { return d.id == shown; });
    if (found == designs.end()) return nullptr;
    const auto next = std::next(found);
    // A match means the list is not empty, so front() is valid here. With a single design, the
    // next one is that design itself.
    return next == designs.end() ? &designs.front() : &*next;
}

const Design& nextDesign(const PullController& pull) {
    const Design* next = designAfterShown(pull);
    return next ? *next : pull.view().design();
}

namespace {

constexpr double heldDown = 80;
constexpr double heldSideways = 30;

// The view's own layers are the cord, the wire, the string and the handle; every other sublayer of its
// content is a design's art.
int artLayersShown(const BulbView& view) {
    int count = 0;
    for (const auto& layer : view.contentLayer().sublayers()) {
        const Layer* shown = layer.get();
        if (shown != &view.cordLayer() && shown != &view.wireLayer() && shown != &view.stringLayer() &&
            shown != &view.handleLayer())
            ++count;
    }
    return count;
}

// Shows the design and has the view paint it now, as the screen would get it.
double showDesignTimed(PullController& pull, const Design& design) {
    const double start = Clock::shared().uptime();
    pull.switchDesign(design, true);
    pull.view().repaint();
    return Clock::shared().uptime() - start;
}

// Shared by the pending steps: each later() callback holds a pointer to it, so it lives on after
// measureSwitches has returned.
struct SwitchRun {
    explicit SwitchRun(PullController& pull) : frames(pull) {}
    SwitchesSummary summary;
    double start = 0;
    FrameTimes frames;
};

// `index` is the number of switches already made. With a count of 3, indexes 0, 1 and 2 switch and
// 3 goes to the ending; a count of 0 ends on the first call.
void switchWhilePulling(PullController& pull, const std::shared_ptr<SwitchRun>& run, std::int64_t index) {
    SwitchesSummary& summary = run->summary;
    if (index >= summary.count) {
        run->frames.stop();
        pull.release(false, true);
        // Includes the wait after each switch, so 10 switches take at least about 1.2 s.
        summary.seconds = Clock::shared().uptime() - run->start;
        summary.frames = run->frames.times();
        summary.lean = pull.view().pose.angle;
        printLine(switchesLine(summary));
        quit();
        return;
    }
    // Copied, because nextDesign may refer to the view's own design, which the switch replaces.
    const Design next = nextDesign(pull);
    const double took = showDesignTimed(pull, next);
    const int shown = artLayersShown(pull.view());
    // Even steps hold to the positive side, odd ones to the negative. The run starts held at +30,
    // so step 0 stays there and step 1 makes the first swing across.
    pull.holdPulled(heldDown, index % 2 == 0 ? heldSideways : -heldSideways);
    later(0.12, [&pull, run, index, took, shown] {
        run->summary.durations.push_back(took);
        run->summary.artCounts.push_back(shown);
        switchWhilePulling(pull, run, index + 1);
    });
}

}  // namespace

QString switchesLine(const SwitchesSummary& summary) {
    QStringList counts;
    // The set drops repeats and sorts: counts of 1, 2, 1, 1 print as "1,2", and a run that showed
    // one design's art throughout prints "1".
    for (const int count : std::set<int>(summary.artCounts.begin(), summary.artCounts.end()))
        counts << QString::number(count);
    return QStringLiteral(
               "Pelmlight measure: %1 switches while pulling in %2 s; longest gap between frames %3 ms (%4 "
               "frames); each switch took %5 ms; designs on screen after each switch: %6; swing after the "
               "last switch %7 rad")
        .arg(summary.count)
        .arg(QString::number(summary.seconds, 'f', 1), milliseconds(longestGap(frameGaps(summary.frames))),
             QString::number(summary.frames.size()), millisecondRange(summary.durations),
             counts.join(QLatin1Char(',')), QString::number(summary.lean, 'f', 3));
}

void measureSwitches(PullController& pull, std::int64_t count) {
    auto run = std::make_shared<SwitchRun>(pull);
    run->summary.count = std::max<std::int64_t>(count, 0);
    later(2.0, [&pull, run] {
        pull.panel().window().setAlpha(1);
        run->frames.start();
        pull.holdPulled(heldDown, heldSideways);
        // Taken after the two-second wait and the first pull, so neither counts towards the run's
        // seconds.
        run->start = Clock::shared().uptime();
        switchWhilePulling(pull, run, 0);
    });
}

void measureLoad(PullController& pull) {
    // A copy, since the loop changes the design on show and this one is needed to put it back.
    const Design kept = pull.view().design();
    for (const Design& design : pull.designs()) {
        const double took = showDesignTimed(pull, design);
        printLine(QStringLiteral("Pelmlight load: %1: %2 ms")
                      .arg(design.name, QString::number(took * 1000, 'f', 1)));
    }
    pull.switchDesign(kept, true);
}

}  // namespace pelm::harness
