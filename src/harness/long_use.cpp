/*
 * Works the light through a run of pulls and then a run of design switches, printing what the
 * program holds along the way. The steps are chained by timers, so the event loop runs between
 * them, and the pending timer's callback is what keeps the run alive.
 */
#include "harness/long_use.h"

#include <algorithm>
#include <memory>

#include "harness/design_measures.h"
#include "harness/holdings.h"
#include "harness/runner_tools.h"
#include "light/pull_controller.h"
#include "platform/system_log.h"

namespace pelm::harness {
namespace {

constexpr Seconds warmUp = 3;
constexpr Seconds pullSpacing = 0.3;
constexpr Seconds switchSpacing = 0.12;
constexpr Seconds settle = 3;

void report(const QString& label) {
    printLine(holdingsLine(label, currentHoldings()));
}

// At the start and at each quarter of a run of `total` steps, after step `done`.
bool reportsAfter(std::int64_t done, std::int64_t total) {
    if (done == 0 || done == total) return true;
    // Integer division rounds the quarters down: a total of 10 reports after steps 2, 5, 7 and 10.
    // Small totals let quarters fall together, but a step still reports once.
    for (int quarter = 1; quarter < 4; ++quarter) {
        if (done == total * quarter / 4) return true;
    }
    return false;
}

class LongUse : public std::enable_shared_from_this<LongUse> {
  public:
    LongUse(PullController& pull, std::int64_t pulls, std::int64_t switches)
        : pull_(pull),
          pulls_(std::max<std::int64_t>(pulls, 0)),
          switches_(std::max<std::int64_t>(switches, 0)) {}

    void start() {
        later(warmUp, [self = shared_from_this()] {
            report(QStringLiteral("before"));
            self->nextPull();
        });
    }

  private:
    void nextPull() {
        // With no pulls asked for, this goes directly to the switches, and from there to the end
        // if there are none either.
        if (pullsDone_ == pulls_) return nextSwitch();
        pull_.pullShortcut();
        ++pullsDone_;
        if (reportsAfter(pullsDone_, pulls_)) report(QStringLiteral("after %1 pulls").arg(pullsDone_));
        later(pullSpacing, [self = shared_from_this()] { self->nextPull(); });
    }

    void nextSwitch() {
        if (switchesDone_ == switches_) return finish();
        pull_.switchDesign(nextDesign(pull_), true);
        ++switchesDone_;
        if (reportsAfter(switchesDone_, switches_))
            report(QStringLiteral("after %1 design switches").arg(switchesDone_));
        later(switchSpacing, [self = shared_from_this()] { self->nextSwitch(); });
    }

    void finish() {
        later(settle, [] {
            report(QStringLiteral("settled"));
            quit();
        });
    }

    PullController& pull_;
    const std::int64_t pulls_;
    const std::int64_t switches_;
    std::int64_t pullsDone_ = 0;
    std::int64_t switchesDone_ = 0;
};

}  // namespace

void measureLongUse(PullController& pull, std::int64_t pulls, std::int64_t switches) {
    // The run must be owned by a shared pointer before start(), which calls shared_from_this().
    // The pointer made here goes away at once; the timer's copy remains.
    std::make_shared<LongUse>(pull, pulls, switches)->start();
}

}  // namespace pelm::harness
