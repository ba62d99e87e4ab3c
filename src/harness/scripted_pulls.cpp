/*
 * Plays a parsed script of pulls on the real PullController and prints a line of measurements for
 * each. ScriptedPulls runs as a chain of delayed steps: startPull resets the statistics, frame
 * moves the hold along until its time is up and then releases, report prints and starts the next
 * pull. Alongside, the frame observer turns motion outcomes into PullFrames, which
 * PullStats::record folds into the current statistics. Each pending step holds a shared pointer to
 * the runner, so the chain must go on unbroken until the last report.
 */
#include "harness/scripted_pulls.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "harness/frame_observer.h"
#include "harness/runner_tools.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/arguments.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/system_log.h"
#include "system/power_watch.h"

namespace pelm::harness {
namespace {

constexpr Seconds startDelay = 2.0;
constexpr Seconds rampTime = 0.25;
constexpr Seconds frameInterval = 1.0 / 60;

// Which side of rest a value lies on, with a dead band so that trembling near rest has no side: at
// threshold 0.3, 0.2 gives 0 and -0.4 gives -1.
int sideOf(double value, double threshold) {
    return value > threshold ? 1 : value < -threshold ? -1 : 0;
}

QString secondsOr(const std::optional<double>& value, const QString& none) {
    return value ? QString::number(*value, 'f', 2) + QStringLiteral(" s") : none;
}

// The frame as the statistics take it, from the view's pose.
PullFrame frameOf(const PullController& pull, const LightMotion::Outcome& outcome,
                  std::optional<Seconds> releasedAt) {
    const BulbView& view = pull.view();
    const ViewGeometry layout = view.layout();
    const double scale = view.sizeScale();
    const LightPose& pose = view.pose;
    PullFrame frame;
    // The same dip twice: unscaled for the side test in record, whose threshold then holds at
    // every bulb size, and scaled for the printed points. A stretch of 4 at scale 1.5 gives 4 and
    // 6.
    frame.dipUnits = pose.stretch;
    frame.dip = pose.stretch * scale;
    frame.swing = degrees(pose.swingAngle);
    frame.lean = degrees(pose.angle);
    if (layout.showsPullString()) {
        const Point handle = layout.stringGeometry(pose).handle;
        const double halfWidth = view.design().handleSize().width / 2;
        // The handle's least gap to y 0 and to the two sides, where half its width is taken off.
        // With content 200 wide, the handle at x 180 and a half width of 12, the right side leaves
        // 8. A negative room means the handle reaches past an edge.
        frame.handleRoom =
            std::min({handle.y, handle.x - halfWidth, layout.contentSize().width - handle.x - halfWidth}) *
            scale;
        frame.travel = (layout.handleBottom(pose).y - handle.y) * scale;
    } else {
        frame.handleRoom = (layout.cordPoints(pose).end.y - view.design().objectHang) * scale;
    }
    frame.handleOffset = std::hypot(pose.handleOffset.x, pose.handleOffset.y);
    frame.dragging = pull.mode() == PullController::Mode::pulling;
    if (releasedAt) frame.sinceRelease = Clock::shared().uptime() - *releasedAt;
    frame.springsSettled = outcome.springsSettled;
    frame.cameToRest = outcome.cameToRest;
    return frame;
}

// Kept alive by its next step, which is always pending until the last pull has been reported.
class ScriptedPulls : public std::enable_shared_from_this<ScriptedPulls> {
  public:
    ScriptedPulls(PullController& pull, std::vector<ScriptedPull> pulls)
        : pull_(pull), frames_(pull), pulls_(std::move(pulls)) {
        frames_.attach([this](const LightMotion::Outcome& outcome) {
            // Statistics exist from the start of a pull to its report, so frames before the first
            // pull and after the last report are dropped.
            if (!stats_) return;
            const PullFrame frame = frameOf(pull_, outcome, releasedAt_);
            stats_->record(frame);
            // Cleared after the frame is recorded, so that this frame still gets its settle time
            // and later ones at rest do not overwrite it.
            if (frame.cameToRest) releasedAt_.reset();
        });
    }
    ScriptedPulls(const ScriptedPulls&) = delete;
    ScriptedPulls& operator=(const ScriptedPulls&) = delete;

    void start() {
        later(startDelay, [self = shared_from_this()] { self->startPull(0); });
    }

  private:
    void startPull(std::size_t index) {
        if (index >= pulls_.size()) {
            printLine("Pelmlight scripted pulls: done");
            quit();
            return;
        }
        const ScriptedPull& script = pulls_[index];
        if (script.malformed) {
            printLine(
                QStringLiteral("Pelmlight scripted pull %1: malformed, needs a sideways and a down travel")
                    .arg(index + 1));
            return startPull(index + 1);
        }
        stats_ = PullStats{};
        // A pull that was still moving at its report leaves its release time behind; kept, it
        // would give the next pull's frames a false time since release.
        releasedAt_.reset();
        pull_.holdPulled(0, 0);
        pull_.updateMotionGating();
        printLine(QStringLiteral("Pelmlight scripted pull %1 starts at %2 (uptime %3)")
                      .arg(index + 1)
                      .arg(QString::number(0.0, 'f', 3), QString::number(systemUptime(), 'f', 3)));
        nextFrame(index, Clock::shared().uptime());
    }

    void nextFrame(std::size_t index, Seconds start) {
        later(frameInterval, [self = shared_from_this(), index, start] { self->frame(index, start); });
    }

    void frame(std::size_t index, Seconds start) {
        const ScriptedPull& script = pulls_[index];
        const Seconds elapsed = Clock::shared().uptime() - start;
        if (elapsed < script.hold + rampTime) {
            nextFrame(index, start);
            // Eased ramp with no speed at either end: after 0.0625 s r is 0.25 and the share
            // 0.0625 * 2.5, about 0.16; from 0.25 s on the share stays 1 for the rest of the hold.
            const double r = std::min(1.0, elapsed / rampTime);
            const double share = r * r * (3 - 2 * r);
            pull_.holdPulled(script.down * share, script.sideways * share);
            return;
        }
        releasedAt_ = Clock::shared().uptime();
        pull_.release(false, false);
        pull_.updateMotionGating();
        later(script.wait, [self = shared_from_this(), index] { self->report(index); });
    }

    void report(std::size_t index) {
        const ScriptedPull& script = pulls_[index];
        const BulbGeometry& geometry = pull_.view().geometry();
        // The reported distance softens towards the travel without reaching it: travel 40 and
        // reach 120 give 40 * 120 / 160 = 30 before the size scale. An upward pull counts as reach
        // 0.
        const double travel = geometry.cordPullTravel.value_or(0.7 * geometry.maxDip);
        const double reach = std::max(0.0, script.down);
        PullReport report{static_cast<int>(index + 1), script, 0, 0, 0};
        // In this order a huge travel down cannot overflow.
        if (reach + travel > 0)
            report.pullDistance = travel * (reach / (reach + travel)) * pull_.view().sizeScale();
        const Rect frame = pull_.panel().window().frame();
        report.windowWidth = frame.width();
        report.windowHeight = frame.height();
        printLine(scriptedPullLine(report, stats_.value_or(PullStats{})));
        stats_.reset();
        startPull(index + 1);
    }

    PullController& pull_;
    FrameObserver frames_;
    std::vector<ScriptedPull> pulls_;
    std::optional<PullStats> stats_;
    std::optional<Seconds> releasedAt_;
};

}  // namespace

// Reads "0,80;20,60,1;5" as a pull with default times, one held for 1 s and a malformed one. Empty
// fields vanish instead of keeping their place, so in "10,80,,2" the 2 is the hold, not the wait.
std::vector<ScriptedPull> parseScript(const QString& script) {
    std::vector<ScriptedPull> pulls;
    for (const QString& piece : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        std::vector<double> numbers;
        for (const QString& number : piece.split(QLatin1Char(','), Qt::SkipEmptyParts))
            numbers.push_back(parseNumber(number).value_or(0));
        // A piece of separators only is no pull at all.
        if (numbers.empty()) continue;
        ScriptedPull pull;
        if (numbers.size() < 2) {
            pull.malformed = true;
        } else {
            pull.sideways = numbers[0];
            pull.down = numbers[1];
            if (numbers.size() > 2) pull.hold = numbers[2];
            if (numbers.size() > 3) pull.wait = numbers[3];
        }
        pulls.push_back(pull);
    }
    return pulls;
}

void PullStats::record(const PullFrame& frame) {
    maxDrop = std::max(maxDrop, frame.dip);
    minDrop = std::min(minDrop, frame.dip);
    peakSwing = std::max(peakSwing, std::abs(frame.swing));
    peakLean = std::max(peakLean, std::abs(frame.lean));
    handleRoom = std::min(handleRoom, frame.handleRoom);
    if (frame.travel) maxTravel = std::max(maxTravel, *frame.travel);
    // The extremes above include the drag; everything below describes the free motion after it.
    if (frame.dragging) return;

    if (const int side = sideOf(frame.dipUnits, 0.3); side != 0) {
        if (dropSide != 0 && side != dropSide) ++dropPasses;
        dropSide = side;
    }
    // Unlike a drop pass, the first departure from rest counts too: swings of 3, -2, 0.2 and 1
    // make three cord swings, while dips of the same values make two passes. The 0.2 is ignored in
    // both.
    if (const int side = sideOf(frame.swing, 0.5); side != 0 && side != swingSide) {
        ++cordSwings;
        swingSide = side;
    }
    // The first frame after the drag fixes the side of the release; lean on the other side is
    // overshoot. Released at 4 degrees, a later -1.5 gives 1.5. A release within half a degree of
    // upright has no side to overshoot.
    if (!releaseLean) releaseLean = frame.lean;
    if (std::abs(*releaseLean) > 0.5 && frame.lean * *releaseLean < 0)
        leanOvershoot = std::max(leanOvershoot, std::abs(frame.lean));
    if (!frame.sinceRelease) return;
    if (!handleBack && frame.handleOffset < 0.5) handleBack = *frame.sinceRelease;
    if (!springSettle && frame.springsSettled) springSettle = *frame.sinceRelease;
    if (frame.cameToRest) settle = *frame.sinceRelease;
}

QString scriptedPullLine(const PullReport& report, const PullStats& stats) {
    const auto one = [](double value) { return QString::number(value, 'f', 1); };
    const QString room =
        std::isinf(stats.handleRoom) ? QStringLiteral("no handle") : one(stats.handleRoom) + " pt";
    return QStringLiteral(
               "Pelmlight scripted pull %1 (%2 sideways, %3 down): least handle room %4, settle %5, spring "
               "settle %6, drop %7 pt, overshoot %8 pt, travel %9 pt, ")
               .arg(report.number)
               .arg(QString::number(report.pull.sideways, 'f', 0), QString::number(report.pull.down, 'f', 0),
                    room, secondsOr(stats.settle, QStringLiteral("not settled")),
                    secondsOr(stats.springSettle, QStringLiteral("-")), one(stats.maxDrop),
                    one(-stats.minDrop), one(stats.maxTravel)) +
           QStringLiteral(
               "swing %1 deg, lean %2 deg, lean overshoot %3 deg, drop passes %4, cord swings %5, handle "
               "back "
               "%6, pull %7 pt, window %8x%9")
               .arg(one(stats.peakSwing), one(stats.peakLean), one(stats.leanOvershoot),
                    QString::number(stats.dropPasses), QString::number(stats.cordSwings),
                    secondsOr(stats.handleBack, QStringLiteral("-")), one(report.pullDistance),
                    QString::number(report.windowWidth, 'f', 0),
                    QString::number(report.windowHeight, 'f', 0));
}

void runScriptedPulls(PullController& pull, const QString& script) {
    const Arguments arguments(Arguments::process());
    if (arguments.has(u"--simulate-reduce-motion")) pull.reduceMotionOverride = true;
    if (arguments.has(u"--simulate-low-power")) pull.power().testOverride = true;
    // Both overrides are in place before the first pull. The runner has to be owned by a shared
    // pointer already, since start calls shared_from_this.
    std::make_shared<ScriptedPulls>(pull, parseScript(script))->start();
}

}  // namespace pelm::harness
