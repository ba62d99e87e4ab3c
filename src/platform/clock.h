#pragma once

// The one clock of the program: the time, and work that runs later on the main thread.
//
// Three kinds of later work, as the program needs them:
//  - after(): a plain one-shot block that is never kept or cancelled; it is skipped when its owner is gone.
//  - schedule(): a WorkItem kept in a field; it can be cancelled, and cancels itself when dropped or
//  replaced.
//  - every(): a RepeatingTimer, stopped the same ways.
// Tests install a ManualClock and advance it; nothing then waits for real time.

#include <QDateTime>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace pelm {

using Seconds = double;

// Delays from outside may be negative, NaN or huge: negative and NaN mean now, huge saturates here.
inline constexpr Seconds kLongestDelay = 1e9;
Seconds sanitisedDelay(Seconds delay);

// Seconds since the system started, without the time it slept: the system's uptime, as measurement lines
// print it. Not the program's clock, which counts from its own start.
Seconds systemUptime();

namespace detail {
// One armed piece of work. The clock that made it knows how to disarm it.
class Armed {
  public:
    virtual ~Armed() = default;
    virtual void cancel() = 0;
    virtual bool pending() const = 0;
};
}  // namespace detail

class WorkItem {
  public:
    WorkItem() = default;
    explicit WorkItem(std::shared_ptr<detail::Armed> armed) : armed_(std::move(armed)) {}
    WorkItem(WorkItem&&) noexcept = default;
    WorkItem& operator=(WorkItem&& other) noexcept;
    WorkItem(const WorkItem&) = delete;
    WorkItem& operator=(const WorkItem&) = delete;
    ~WorkItem() { cancel(); }

    void cancel();
    // True from scheduling until the work has run or was cancelled.
    bool pending() const { return armed_ && armed_->pending(); }

  private:
    std::shared_ptr<detail::Armed> armed_;
};

using RepeatingTimer = WorkItem;

class Clock {
  public:
    virtual ~Clock() = default;

    // The clock in use: the real one, unless a test installed another (see ScopedClock).
    static Clock& shared();

    // Seconds since some fixed moment, never going back.
    virtual Seconds uptime() const = 0;
    // The wall clock, for dates shown to people.
    virtual QDateTime now() const = 0;

    void after(Seconds delay, const QObject* owner, std::function<void()> work);
    [[nodiscard]] WorkItem schedule(Seconds delay, std::function<void()> work);
    [[nodiscard]] RepeatingTimer every(Seconds interval, std::function<void()> tick);

  protected:
    // Arms work that first runs after `delay` and then, when `interval` > 0, every `interval`.
    virtual std::shared_ptr<detail::Armed> arm(Seconds delay, Seconds interval,
                                               std::function<void()> work) = 0;

  private:
    friend class ScopedClock;
    static Clock* installed_;
};

// The real clock: Qt timers on the main thread's event loop.
class RealClock final : public Clock {
  public:
    Seconds uptime() const override;
    QDateTime now() const override;

  protected:
    std::shared_ptr<detail::Armed> arm(Seconds delay, Seconds interval, std::function<void()> work) override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    ~ManualClock() override;

    Seconds uptime() const override { return uptime_; }
    QDateTime now() const override;

    // Moves time forward, running due work in order of due time (and of scheduling for equal times),
    // including work that the work itself schedules within the span.
    void advance(Seconds seconds);
    // Runs whatever is due now without moving time.
    void runDue() { advance(0); }
    int pendingCount() const;

  protected:
    std::shared_ptr<detail::Armed> arm(Seconds delay, Seconds interval, std::function<void()> work) override;

  private:
    class Item;
    Seconds uptime_ = 0;
    QDateTime start_;
    std::uint64_t nextSequence_ = 0;
    std::vector<std::shared_ptr<Item>> items_;
};

// Installs a clock for the lifetime of this object; the previous one comes back after.
class ScopedClock {
  public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    Clock* previous_;
};

}  // namespace pelm
