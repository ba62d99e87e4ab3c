/*
 * Turns delays into armed work, through Qt timers in the real clock or a list of items in the
 * manual one. The calls of Clock clean their arguments and go through the virtual arm(), so both
 * clocks share the same rules for owners, handles and repeats. In both, a callback is copied or
 * moved out before it runs, because it may cancel its own work or schedule more.
 */
#include "platform/clock.h"

#include <time.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

namespace pelm {

Clock* Clock::installed_ = nullptr;

Seconds sanitisedDelay(Seconds delay) {
    // NaN fails every comparison, so the negated test catches it where delay <= 0 would let it
    // through.
    if (!(delay > 0)) return 0;
    return std::min(delay, kLongestDelay);
}

WorkItem& WorkItem::operator=(WorkItem&& other) noexcept {
    // The old work is cancelled before the new is taken over; without the self check, assigning an
    // item to itself would cancel its work.
    if (this != &other) {
        cancel();
        armed_ = std::move(other.armed_);
    }
    return *this;
}

void WorkItem::cancel() {
    if (armed_) armed_->cancel();
    armed_.reset();
}

Clock& Clock::shared() {
    if (installed_) return *installed_;
    static RealClock real;
    return real;
}

void Clock::after(Seconds delay, const QObject* owner, std::function<void()> work) {
    QPointer<const QObject> guard(owner);
    // A guard is null both for no owner and for an owner that is gone; this flag tells them apart,
    // so work without an owner still runs.
    const bool owned = owner != nullptr;
    // The armed work keeps itself alive until it has run; nothing else holds it.
    auto armed = arm(delay, 0, [guard, owned, work = std::move(work)] {
        if (owned && !guard) return;
        work();
    });
    (void)armed;
}

WorkItem Clock::schedule(Seconds delay, std::function<void()> work) {
    return WorkItem(arm(delay, 0, std::move(work)));
}

RepeatingTimer Clock::every(Seconds interval, std::function<void()> tick) {
    // arm() takes an interval of 0 as one-shot, so the floor keeps the work repeating: every(-5)
    // ticks each millisecond.
    const Seconds step = std::max(sanitisedDelay(interval), 0.001);
    return RepeatingTimer(arm(step, step, std::move(tick)));
}

// ---- The real clock ----

namespace {

// Starts on the first call, so uptime() counts from there.
QElapsedTimer& processTimer() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// QTimer counts in int milliseconds; longer waits are made of several.
constexpr Seconds kLongestTimerStep = INT_MAX / 1000.0;

class RealArmed final : public detail::Armed, public std::enable_shared_from_this<RealArmed> {
  public:
    RealArmed(Seconds interval, std::function<void()> work) : interval_(interval), work_(std::move(work)) {}

    void start(Seconds delay) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        remaining_ = delay;
        std::weak_ptr<RealArmed> weak = weak_from_this();
        // The timer belongs to this object, so a strong capture here would be a cycle that
        // cancel() does not break.
        QObject::connect(timer_.get(), &QTimer::timeout, [weak] {
            if (auto self = weak.lock()) self->fired();
        });
        self_ = shared_from_this();  // alive until run or cancelled, whoever holds the handle
        armStep();
    }

    // Clearing work_ frees what the callback captured at once, even while a handle is still held.
    void cancel() override {
        if (timer_) timer_->stop();
        pending_ = false;
        work_ = nullptr;
        self_.reset();
    }
    bool pending() const override { return pending_; }

  private:
    // A wait of 3,000,000 s takes a first step of 2,147,483.647 s and leaves 852,516.353 s for the
    // next.
    void armStep() {
        const Seconds step = std::min(remaining_, kLongestTimerStep);
        remaining_ -= step;
        timer_->start(static_cast<int>(std::llround(step * 1000.0)));
    }

    void fired() {
        if (!pending_) return;
        if (remaining_ > 0) return armStep();
        // The callback may drop the last handle and self_; this reference keeps the object alive
        // until the function returns.
        auto keep = shared_from_this();
        if (interval_ > 0) {
            remaining_ = interval_;
            armStep();
            // A copy: a tick that stops its own timer must not destroy the callback while it runs.
            auto work = work_;
            if (work) work();
            return;
        }
        // Cleared before the callback runs, so pending() is already false inside it.
        pending_ = false;
        auto work = std::move(work_);
        self_.reset();
        if (work) work();
    }

    Seconds interval_;
    Seconds remaining_ = 0;
    std::function<void()> work_;
    std::unique_ptr<QTimer> timer_;
    std::shared_ptr<RealArmed> self_;
    bool pending_ = true;
};

}  // namespace

Seconds systemUptime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Seconds RealClock::uptime() const {
    return static_cast<double>(processTimer().nsecsElapsed()) / 1e9;
}

QDateTime RealClock::now() const {
    return QDateTime::currentDateTime();
}

std::shared_ptr<detail::Armed> RealClock::arm(Seconds delay, Seconds interval, std::function<void()> work) {
    auto armed = std::make_shared<RealArmed>(interval, std::move(work));
    armed->start(sanitisedDelay(delay));
    return armed;
}

// ---- The manual clock ----

class ManualClock::Item final : public detail::Armed {
  public:
    Seconds due = 0;
    Seconds interval = 0;
    std::uint64_t sequence = 0;
    std::function<void()> work;
    bool live = true;

    void cancel() override {
        live = false;
        work = nullptr;
    }
    bool pending() const override { return live; }
};

ManualClock::ManualClock(QDateTime start) : start_(std::move(start)) {}

ManualClock::~ManualClock() {
    // Handles may outlive the clock; cancelled items then report that nothing is pending.
    for (auto& item : items_) item->cancel();
}

QDateTime ManualClock::now() const {
    return start_.addMSecs(std::llround(uptime_ * 1000.0));
}

int ManualClock::pendingCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->live; }));
}

std::shared_ptr<detail::Armed> ManualClock::arm(Seconds delay, Seconds interval, std::function<void()> work) {
    auto item = std::make_shared<Item>();
    item->due = uptime_ + sanitisedDelay(delay);
    item->interval = interval;
    item->sequence = nextSequence_++;
    item->work = std::move(work);
    items_.push_back(item);
    return item;
}

// With every(1) armed at 0, advance(2.5) ticks at 1 and 2, leaves uptime at 2.5 and the next tick
// due at 3.
void ManualClock::advance(Seconds seconds) {
    const Seconds end = uptime_ + std::max(0.0, seconds);
    for (;;) {
        std::erase_if(items_, [](const auto& i) { return !i->live; });
        auto next = std::min_element(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
            return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
        });
        if (next == items_.end() || (*next)->due > end) break;
        // A shared copy, since the callback may arm work and reallocate items_, which would
        // invalidate the iterator.
        auto item = *next;
        uptime_ = std::max(uptime_, item->due);
        if (item->interval > 0) {
            item->due += item->interval;
            // A fresh number puts the next tick behind work already scheduled for the same moment.
            item->sequence = nextSequence_++;
            auto work = item->work;
            if (work) work();
        } else {
            item->live = false;
            auto work = std::move(item->work);
            if (work) work();
        }
    }
    uptime_ = end;
}

// The clock is not owned and must outlive this scope. Nested scopes must end in reverse order, as
// each restores what it found.
ScopedClock::ScopedClock(Clock& clock) : previous_(Clock::installed_) {
    Clock::installed_ = &clock;
}
ScopedClock::~ScopedClock() {
    Clock::installed_ = previous_;
}

}  // namespace pelm
