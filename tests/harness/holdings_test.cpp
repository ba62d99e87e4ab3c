// What the long-use measurement counts: the Qt objects made since counting began and the timers they hold,
// beside the process's memory, threads and descriptors.

#include "harness/holdings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QTimer>

using namespace pelm::harness;

// The argument lists are built by hand as main would receive them. The first leaves the switch
// out, the second adds it, so one process sees both cases in turn.
TEST(Holdings, FollowObjectsAndTheirTimersOnlyWhenAsked) {
    char program[] = "pelmlight";
    char other[] = "--measure-switches";
    char asked[] = "--measure-long-use";
    char* without[] = {program, other};
    countObjectsIfAsked(2, without);
    {
        QObject unseen;
        EXPECT_EQ(currentHoldings().objects, 0) << "nothing is counted unless the switch asks";
    }

    char* with[] = {program, other, asked};
    countObjectsIfAsked(3, with);
    // A starting count is taken because the checks below compare differences, so Qt objects that
    // already exist do not disturb them.
    const Holdings before = currentHoldings();
    {
        QObject owner;
        QTimer running(&owner);
        running.start(1000);
        QTimer stopped(&owner);
        const Holdings during = currentHoldings();
        // The three are owner, running and stopped: a timer is itself a QObject, and one with a
        // parent counts as well.
        EXPECT_EQ(during.objects, before.objects + 3);
        // Only a started timer is held, so stopped adds an object here but no timer.
        EXPECT_EQ(during.timers, before.timers + 1);
        stopped.start(50);
        running.stop();
        running.start(2000);
        EXPECT_EQ(currentHoldings().timers, before.timers + 2) << "a restarted timer is still one";
    }
    // Leaving the block destroys both timers while they still run, and that too must bring the
    // timer count back.
    const Holdings after = currentHoldings();
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.timers, before.timers);
    EXPECT_GT(after.residentKilobytes, 0);
    EXPECT_GT(after.threads, 0);
}

TEST(Holdings, CountOpenDescriptors) {
    // Only the difference matters, so descriptors the process already holds cancel out.
    const int before = currentHoldings().descriptors;
    QFile file(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(currentHoldings().descriptors, before + 1);
    file.close();
    EXPECT_EQ(currentHoldings().descriptors, before);
}
