/*
 * Drives ManualClock by hand through ordering, cancelling and repeating, then holds RealClock
 * against the Qt event loop and systemUptime() against the kernel's count. Work on the manual
 * clock runs from advance() or runDue(), so those tests name exact times and wait for nothing. The
 * last two tests read real time and allow a margin.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <cmath>
#include <limits>

using namespace pelm;

TEST(ManualClock, RunsDueWorkInOrderOfTimeThenOfScheduling) {
    ManualClock clock;
    std::vector<int> ran;
    clock.after(2, nullptr, [&] { ran.push_back(2); });
    clock.after(1, nullptr, [&] { ran.push_back(1); });
    clock.after(1, nullptr, [&] { ran.push_back(11); });
    // Passes both entries due at 1 and stops short of the one at 2. The next step of 0.5 lands
    // exactly on 2, and that is enough to run it.
    clock.advance(1.5);
    EXPECT_EQ(ran, (std::vector<int>{1, 11}));
    clock.advance(0.5);
    EXPECT_EQ(ran, (std::vector<int>{1, 11, 2}));
    EXPECT_DOUBLE_EQ(clock.uptime(), 2);
}

TEST(ManualClock, WorkScheduledByWorkRunsWithinTheSameAdvance) {
    ManualClock clock;
    double ranAt = -1;
    // The inner delay counts from the moment the outer work runs, so it falls due at 1 + 1 = 2,
    // not at 5 + 1.
    clock.after(1, nullptr, [&] { clock.after(1, nullptr, [&] { ranAt = clock.uptime(); }); });
    clock.advance(5);
    EXPECT_DOUBLE_EQ(ranAt, 2);
}

TEST(ManualClock, CancelledDroppedAndOwnerlessWorkNeverRuns) {
    ManualClock clock;
    int ran = 0;
    WorkItem cancelled = clock.schedule(1, [&] { ++ran; });
    cancelled.cancel();
    {
        // The item cancels its work when it goes out of scope at the closing brace.
        WorkItem dropped = clock.schedule(1, [&] { ++ran; });
    }
    WorkItem replaced = clock.schedule(1, [&] { ran += 100; });
    // Assigning over an item cancels what it held. The amounts 100 and 10 tell which of the two
    // ran.
    replaced = clock.schedule(1, [&] { ran += 10; });
    auto owner = std::make_unique<QObject>();
    clock.after(1, owner.get(), [&] { ++ran; });
    owner.reset();
    EXPECT_TRUE(replaced.pending());
    clock.advance(2);
    EXPECT_EQ(ran, 10);
    EXPECT_FALSE(replaced.pending());
}

TEST(ManualClock, RepeatingTimersTickUntilStopped) {
    ManualClock clock;
    int ticks = 0;
    RepeatingTimer timer = clock.every(0.5, [&] { ++ticks; });
    // Ticks fall at 0.5, 1, 1.5 and 2; the next would be at 2.5.
    clock.advance(2.2);
    EXPECT_EQ(ticks, 4);
    timer.cancel();
    clock.advance(5);
    EXPECT_EQ(ticks, 4);
}

TEST(Clock, DelaysFromOutsideAreMadeSafe) {
    EXPECT_EQ(sanitisedDelay(-3), 0);
    EXPECT_EQ(sanitisedDelay(std::nan("")), 0);
    EXPECT_EQ(sanitisedDelay(1e308), kLongestDelay);
    EXPECT_EQ(sanitisedDelay(std::numeric_limits<double>::infinity()), kLongestDelay);
    ManualClock clock;
    bool ran = false;
    clock.after(-5, nullptr, [&] { ran = true; });
    clock.runDue();
    EXPECT_TRUE(ran);
}

TEST(RealClock, RunsWorkOnTheEventLoopAndCancelsForReal) {
    RealClock clock;
    int ran = 0;
    clock.after(0.02, nullptr, [&] { ran += 1; });
    WorkItem cancelled = clock.schedule(0.01, [&] { ran += 100; });
    cancelled.cancel();
    // A delay too long to represent must stay pending rather than wrap round and fire at once.
    WorkItem huge = clock.schedule(1e300, [&] { ran += 1000; });
    QElapsedTimer waited;
    waited.start();
    while (ran == 0 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(huge.pending());
    EXPECT_GE(waited.elapsed(), 15);
}

// The system's uptime counts from the system's start, long before this program's: never more than the
// kernel's own count, which also holds the time the system slept, and more than the program's clock.
TEST(SystemUptime, CountsFromTheSystemsStartNotTheProgramsOwn) {
    QFile file(QStringLiteral("/proc/uptime"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const double kernel = file.readAll().split(' ').first().toDouble();
    const Seconds ours = systemUptime();
    // The kernel's figure was read first, so ours may be slightly later; the second of slack
    // covers that.
    EXPECT_LE(ours, kernel + 1);
    EXPECT_GT(ours, RealClock().uptime());
    EXPECT_GT(ours, 0);
}
