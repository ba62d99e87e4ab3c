/*
 * Lets the light go again and again, from a full pull or by a click pull in click mode, and
 * measures how long each release takes to come to rest. A chain of ticks makes the pulls at a
 * fixed spacing, while the frame observer follows the handle between them. The two meet in
 * releaseTime_: tick sets it, frame measures from it and clears it once the light rests. After the
 * last pull's interval, finish prints the summary and quits.
 */
#include "harness/self_test.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>

#include "harness/design_measures.h"
#include "harness/frame_observer.h"
#include "harness/runner_tools.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/clock.h"
#include "platform/system_log.h"
#include "store/keys.h"

namespace pelm::harness {
namespace {

// How far the self-test pulls, content points: far past any design's threshold.
constexpr double testPullDown = 120;
// Also the limit of the settle times that can be counted: the next tick sets a new release time,
// so a release still moving by then adds nothing to the list.
constexpr Seconds pullSpacing = 1.6;

// Follows the pull handle after a test release: how far it was pulled, how far it flew past rest, how
// often it crossed rest and when it last moved.
struct HandleTrack {
    double start = 0;
    double overshoot = 0;
    int crossings = 0;
    int side = 0;
    double lastMoved = 0;

    void follow(Point offset, double sinceRelease) {
        const double dy = offset.y;
        // Zero stands for not yet seen, so a first offset of exactly 0 is stored as -1. Overshoot
        // is movement on the far side of rest from the start: from -30, an offset of 4 gives 4,
        // while -10 gives nothing.
        if (start == 0) start = dy == 0 ? -1 : dy;
        overshoot = std::max(overshoot, start < 0 ? dy : -dy);
        // Within half a point of rest the handle has no side, so small trembling there adds no
        // crossings.
        const int now = dy > 0.5 ? 1 : dy < -0.5 ? -1 : 0;
        if (now != 0) {
            if (side != 0 && now != side) ++crossings;
            side = now;
        }
        if (std::hypot(offset.x, offset.y) > 0.3) lastMoved = sinceRelease;
    }
};

// Kept alive by its next pull, which is always pending until the run ends.
class SelfTest : public std::enable_shared_from_this<SelfTest> {
  public:
    SelfTest(PullController& pull, std::int64_t count, bool switchDesigns)
        : pull_(pull), frames_(pull), remaining_(count), total_(count), switchDesigns_(switchDesigns) {}
    SelfTest(const SelfTest&) = delete;
    SelfTest& operator=(const SelfTest&) = delete;

    void start() {
        systemLog(
            QStringLiteral("Pelmlight self-test: starting %1 simulated pulls (system appearance not touched)")
                .arg(total_));
        frames_.attach([this](const LightMotion::Outcome& outcome) { frame(outcome); });
        nextTick();
    }

  private:
    void nextTick() {
        later(pullSpacing, [self = shared_from_this()] { self->tick(); });
    }

    void tick() {
        if (remaining_ < 1) return finish();
        // The next tick is queued even after the last pull, which so gets its full interval too:
        // two pulls run at about 1.6 and 3.2 s, and the tick at 4.8 s finds none left and
        // finishes.
        nextTick();
        --remaining_;
        if (const Design* next = switchDesigns_ ? designAfterShown(pull_) : nullptr)
            pull_.switchDesign(*next, true);
        pull_.holdUntil(Clock::shared().uptime() + 0.3);
        pull_.panel().fade(1, 0.25);
        releaseTime_ = Clock::shared().uptime();
        track_ = {};
        if (pull_.clickMode() == ClickMode::on) {
            pull_.clickPull(true);
        } else {
            // Straight into a full pull, without the way down, and let go from there as a counted pull.
            const MotionTargets targets = pull_.targetsFor(testPullDown, 0);
            // Only the pulled parts of the shown pose are replaced; the rest carries over, so the
            // release begins from the pose in view.
            LightPose pose = pull_.view().pose;
            pose.stretch = targets.stretch;
            pose.angle = 0;
            pose.handleOffset = targets.knob;
            pose.leverPull = targets.lever;
            pull_.holdStill(pose, targets.knob);
            pull_.release(true, true);
        }
        pull_.visibility().scheduleRestingFade();
    }

    void frame(const LightMotion::Outcome& outcome) {
        if (!releaseTime_ || pull_.mode() == PullController::Mode::pulling) return;
        const double since = Clock::shared().uptime() - *releaseTime_;
        track_.follow(pull_.view().pose.handleOffset, since);
        if (!outcome.cameToRest) return;
        if (track_.start != 0)
            printLine(QStringLiteral(
                          "Pelmlight tassel: pulled %1 pt, overshoot %2 pt, crossings %3, still after %4 s")
                          .arg(QString::number(std::abs(track_.start), 'f', 1),
                               QString::number(track_.overshoot, 'f', 1), QString::number(track_.crossings),
                               QString::number(track_.lastMoved, 'f', 2)));
        track_ = {};
        settleTimes_.push_back(since);
        // Cleared so that one release gives one settle time, however many resting frames follow.
        releaseTime_.reset();
    }

    void finish() {
        frames_.detach();
        printLine(QStringLiteral("Pelmlight self-test: finished. ") + selfTestSummary(settleTimes_, total_));
        systemLog("Pelmlight self-test: finished");
        quit();
    }

    PullController& pull_;
    FrameObserver frames_;
    std::int64_t remaining_;
    std::int64_t total_;
    bool switchDesigns_;
    std::optional<double> releaseTime_;
    std::vector<double> settleTimes_;
    HandleTrack track_;
};

}  // namespace

QString selfTestSummary(const std::vector<double>& settleTimes, std::int64_t total) {
    // An empty list has no least or most value, and its average would divide by zero. Settle times
    // of 1.1 and 1.3 s from three pulls read as 2 of 3, average 1.20 s.
    if (settleTimes.empty()) return QStringLiteral("no releases settled");
    const auto [least, most] = std::minmax_element(settleTimes.begin(), settleTimes.end());
    const double average = std::accumulate(settleTimes.begin(), settleTimes.end(), 0.0) /
                           static_cast<double>(settleTimes.size());
    return QStringLiteral(
               "%1 of %2 releases came fully to rest before the next pull; settle time min %3 s, average %4 "
               "s, max %5 s")
        .arg(settleTimes.size())
        .arg(total)
        .arg(QString::number(*least, 'f', 2), QString::number(average, 'f', 2),
             QString::number(*most, 'f', 2));
}

void startSelfTest(PullController& pull, std::int64_t count, bool switchDesigns) {
    std::make_shared<SelfTest>(pull, count, switchDesigns)->start();
}

}  // namespace pelm::harness
