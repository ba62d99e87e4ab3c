/*
 * Tests who hears of a change and for how long. A watcher is tied to an owner object and ends with
 * it, and a value that ends first has to take its ties to the owners along. The cases cover both
 * orders of destruction, changes to the watchers in the middle of a notification, and readings
 * computed from several values.
 */
#include "ui/observable.h"

#include <gtest/gtest.h>

#include <QObject>
#include <memory>

using namespace pelm;

TEST(Published, TellsWatchersOfRealChangesOnlyUntilTheirOwnerGoes) {
    Published<int> value(1);
    auto owner = std::make_unique<QObject>();
    int heard = 0;
    value.onChange(owner.get(), [&] { ++heard; });
    EXPECT_FALSE(value.set(1));
    EXPECT_TRUE(value.set(2));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(value.watcherCount(), 1u);
    owner.reset();
    EXPECT_EQ(value.watcherCount(), 0u);
    value.set(3);
    EXPECT_EQ(heard, 1);
}

namespace {

// QObject::receivers is protected, so a subclass is needed to count the connections to an owner's
// destroyed signal.
struct Owner : QObject {
    int endWatchers() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

}  // namespace

TEST(Published, AValueThatGoesFirstLeavesNothingOnItsWatchersOwners) {
    Owner owner;
    {
        Published<QString> value;
        value.onChange(&owner, [] {});
        EXPECT_EQ(owner.endWatchers(), 1);
    }
    // Else the owner's end would reach into the value that is gone.
    EXPECT_EQ(owner.endWatchers(), 0);
}

TEST(Published, AWatcherWhoseOwnerIsDestroyedDuringANotificationIsSkipped) {
    Published<int> value(0);
    // Watchers are told in the order they were added, so the first one destroys second's owner
    // before its turn comes.
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    int secondHeard = 0;
    int laterHeard = 0;
    value.onChange(first.get(), [&] { second.reset(); });
    value.onChange(second.get(), [&] { ++secondHeard; });
    QObject later;
    value.onChange(&later, [&] {
        ++laterHeard;
        // A watcher added while the value notifies hears the next change, not this one.
        value.onChange(&later, [&] { laterHeard += 10; });
    });
    value.set(1);
    EXPECT_EQ(secondHeard, 0);
    EXPECT_EQ(laterHeard, 1);
    value.set(2);
    // The original watcher adds 1 and the one it added in the first round adds 10, so 1 becomes
    // 12. The one added in this round stays silent; otherwise it would be 22.
    EXPECT_EQ(laterHeard, 12);
}

TEST(Watch, AReadingOfSeveralValuesFollowsEachOfThem) {
    Published<int> count(2);
    Published<QString> word(QStringLiteral("pull"));
    const auto label = computed([&] { return word() + QString::number(count()); }, count, word);
    QObject owner;
    QStringList seen;
    label.bind(&owner, [&](const QString& text) { seen << text; });
    count.set(3);
    word.set(QStringLiteral("tug"));
    // "pull2" is there before any change: bind reports the current reading at once, then once for
    // each set.
    EXPECT_EQ(seen, (QStringList{"pull2", "pull3", "tug3"}));
    const Watch<QString> constant("fixed");
    EXPECT_TRUE(constant.isConstant());
    EXPECT_EQ(constant(), "fixed");
}
