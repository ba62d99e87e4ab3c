/*
 * Pulls the light by script and reports how smoothly frames came around the release.
 * measuredPull() is the building block: it logs frames, holds, releases, prints and then calls its
 * continuation, through which the public runs chain one pull after another. Waiting is done with
 * timers, so the main thread stays free to animate. The controller is captured by reference and
 * must outlive the run.
 */
#include "harness/measured_pull.h"

#include <QStringList>
#include <memory>

#include "harness/frame_gaps.h"
#include "harness/frame_times.h"
#include "harness/runner_tools.h"
#include "light/pull_controller.h"
#include "platform/clock.h"
#include "platform/color_scheme.h"
#include "platform/system_log.h"
#include "system/appearance.h"
#include "system/sound.h"

namespace pelm::harness {
namespace {

// The light's mode switch keeps its own connection to the desktop's mode store open: that connection is
// the helper the switch has to start when it is not running.
bool storeConnectionOpen() {
    return ColorSchemeStore::shared().access() != ColorSchemeStore::Access::notOpen;
}

void finishMeasure() {
    printLine("Pelmlight measure: done");
    quit();
}

// Waits up to the deadline for the connection to be gone, checking every 0.1 s, then 0.5 s more.
void waitForStoreClosed(Seconds deadline, const std::function<void(bool closed)>& done) {
    // Checks by timer rather than in a loop, which would hold up the main thread. If the
    // connection is still open at the deadline, the wait ends all the same and reports false.
    const bool open = storeConnectionOpen();
    if (open && Clock::shared().uptime() < deadline) {
        later(0.1, [deadline, done] { waitForStoreClosed(deadline, done); });
        return;
    }
    later(0.5, [closed = !open, done] { done(closed); });
}

// Counts from 1 and calls itself for the next pull: a count of 3 pulls at 1, 2 and 3 and finishes
// at 4. A count of 0 or less finishes without a pull.
void coldPull(PullController& pull, std::int64_t index, std::int64_t count) {
    if (index > count) return finishMeasure();
    ColorSchemeStore::shared().close();
    // Up to 5 s are given for the close. The pull goes ahead either way, and the line printed
    // before it says whether it was really cold.
    waitForStoreClosed(Clock::shared().uptime() + 5, [&pull, index, count](bool closed) {
        printLine(QStringLiteral("Pelmlight measure: cold pull %1: System Events quit before the pull: %2")
                      .arg(index)
                      .arg(closed ? QStringLiteral("yes") : QStringLiteral("NO")));
        measuredPull(pull, QStringLiteral("cold pull %1").arg(index), [&pull, index, count] {
            later(2.0, [&pull, index, count] { coldPull(pull, index + 1, count); });
        });
    });
}

}  // namespace

QString measuredPullLine(const QString& label, const std::vector<double>& frames, double t0,
                         double releaseTook) {
    std::vector<double> window;
    // Keeps the frames around the release, both ends excluded: with t0 = 10, those after 9.7 and
    // before 11.5.
    for (const double frame : frames)
        if (frame > t0 - 0.3 && frame < t0 + 1.5) window.push_back(frame);
    const std::vector<FrameGap> gaps = frameGaps(window);
    double whileMoving = 0;
    // A gap counts by its start, so one that began before the release and runs across it is
    // included. With t0 = 10, a gap starting at 10.8 counts and one starting at 11 does not.
    for (const FrameGap& gap : gaps)
        if ((gap.start - t0) * 1000 < 900) whileMoving = std::max(whileMoving, gap.length);
    QStringList biggest;
    for (const FrameGap& gap : longestGaps(gaps, 3))
        biggest << milliseconds(gap.length) + QStringLiteral(" ms starting ") + milliseconds(gap.start - t0) +
                       QStringLiteral(" ms after release");
    // Stays at -1 in the line when no frame came after the release within the window.
    double firstFrame = -1;
    for (const double frame : window) {
        if (frame > t0) {
            firstFrame = (frame - t0) * 1000;
            break;
        }
    }
    return QStringLiteral(
               "Pelmlight measure: %1: switch call on the animation thread %2 ms; first frame after release "
               "%3 ms; longest gap between frames %4 ms (%5 frames); longest while the cord moves (first "
               "0.9 s) %6 ms. Biggest gaps: %7")
        .arg(label, milliseconds(releaseTook), QString::number(firstFrame, 'f', 0),
             milliseconds(longestGap(gaps)), QString::number(window.size()), milliseconds(whileMoving),
             biggest.join(QStringLiteral("; ")));
}

void measuredPull(PullController& pull, const QString& label, std::function<void()> then) {
    // Shared, because the log has to live on through both timers after this function has returned.
    auto frames = std::make_shared<FrameTimes>(pull);
    frames->start();
    pull.holdPulled(120, 0);
    // The hold is longer than the 0.3 s before the release that the report looks at, so the log
    // covers that stretch.
    later(0.4, [&pull, frames, label, then = std::move(then)] {
        // Taken before the call, so the first frame's delay includes the release's own work. If
        // the call takes 12 ms and a frame comes 8 ms later, the line gives 12 for the call and 20
        // for the frame.
        const double t0 = Clock::shared().uptime();
        pull.release(true, false);
        const double took = Clock::shared().uptime() - t0;
        // Waits past the 1.5 s the report looks at, so the window is complete when the line is
        // made.
        later(1.6, [frames, label, then, t0, took] {
            frames->stop();
            printLine(measuredPullLine(label, frames->times(), t0, took));
            then();
        });
    });
}

void measureFirstPull(PullController& pull) {
    // Turned on before the first pull and left on, since the program ends after the second.
    measureSoundTiming = true;
    printLine("Pelmlight measure: launched; first pull in 2 s");
    later(2.0, [&pull] {
        measuredPull(pull, QStringLiteral("first pull after launch"), [&pull] {
            later(4.0, [&pull] {
                measuredPull(pull, QStringLiteral("second pull (switches back)"), finishMeasure);
            });
        });
    });
}

void measureColdPulls(PullController& pull, std::int64_t count) {
    switchTimingLog = true;
    printLine(QStringLiteral("Pelmlight measure: %1 cold pulls, first in 3 s").arg(count));
    later(3.0, [&pull, count] { coldPull(pull, 1, count); });
}

void measureAfterIdle(PullController& pull, double seconds) {
    switchTimingLog = true;
    printLine(
        QStringLiteral("Pelmlight measure: idle for %1 s, then pull").arg(QString::number(seconds, 'f', 0)));
    // Nothing is logged or pulled while idling; the connection's state is read just before the
    // pull, as the pull itself may open it.
    later(seconds, [&pull] {
        printLine(QStringLiteral("Pelmlight measure: after idle, System Events still running: ") +
                  (storeConnectionOpen() ? QStringLiteral("yes") : QStringLiteral("no, it had quit")));
        measuredPull(pull, QStringLiteral("pull after idle"), [&pull] {
            later(3.0, [&pull] { measuredPull(pull, QStringLiteral("pull back"), finishMeasure); });
        });
    });
}

}  // namespace pelm::harness
