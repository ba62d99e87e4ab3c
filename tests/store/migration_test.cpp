/*
 * Checks what constructing Settings does to the stored defaults: writing them at a first install,
 * copying an old domain, and converting outdated values; resetting is covered as well. Most tests
 * play several launches by opening the same folder in separate scopes, so that one store is gone
 * before the next reads what it left. Anything meant to be migrated has to be stored before
 * Settings is constructed, because the work happens there.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

// The cord lengths a first install stores, the same for the hanging and the top cords.
ValueDict fifty() {
    return {{"00-edison", Value(50.0)}, {"02-bauble", Value(50.0)}, {"03-oiri", Value(50.0)}};
}

}  // namespace

TEST(Migration, AFirstInstallWritesEveryDefaultAndOnlyThose) {
    DefaultsFolder folder;
    {
        auto d = folder.open();
        Settings settings(*d);
    }
    auto d = folder.open();
    // The whole domain is compared, so a key written needlessly fails the test as much as a
    // missing one.
    const ValueDict expected{
        {"Design", Value("00-edison")},
        {"ArtSize", Value("medium")},
        {"SizePercent", Value(100.0)},
        {"CordStyle", Value("classic")},
        {"CordLengths", Value(fifty())},
        {"TopCordLengths", Value(fifty())},
        {"PullSide", Value("right")},
        {"GlowSize", Value("medium")},
        {"SoundOn", Value(true)},
        {"FlickerSound", Value("a")},
        {"RestingOpacity", Value(0.75)},
        {"ClickMode", Value(false)},
        {"IdleFlicker", Value(true)},
        {"AlwaysStill", Value(false)},
        {"ShowInFullScreenApps", Value(false)},
        {"Reverse", Value(true)},
        {"Swing", Value("natural")},
        {"MenuSize", Value("medium")},
        {"MenuScale", Value(0.975)},
        {"DefaultsRound", Value(17)},
        {"MovedFromOldAppID", Value(true)},
    };
    EXPECT_EQ(d->persistentDomain(), expected);
}

TEST(Migration, AnEarlierUserKeepsTheirSettingsAndGetsReverseOff) {
    DefaultsFolder folder;
    {
        auto d = folder.open();
        // A single stored setting is enough to count as an earlier user, who gets Reverse off
        // where a first install gets it on, and no table of defaults.
        d->set("Design", Value("03-oiri"));
    }
    auto d = folder.open();
    Settings settings(*d);
    EXPECT_EQ(d->persistentDomain(), (ValueDict{{"Design", Value("03-oiri")},
                                                {"Reverse", Value(false)},
                                                {"DefaultsRound", Value(17)},
                                                {"MovedFromOldAppID", Value(true)}}));
    // The registered values answer without being written.
    EXPECT_EQ(settings.restingOpacity(), 0.5);
    EXPECT_TRUE(d->boolValue(keys::SoundOn));
}

TEST(Migration, TheOldIdentifiersSettingsAreCopiedOnceWithoutSystemKeys) {
    DefaultsFolder folder;
    {
        // Everything here goes into the old domain before the new one is first opened; the copy is
        // made when Settings is constructed on the new domain.
        auto old = folder.open(Settings::oldAppID);
        old->set("ClickMode", Value(true));
        old->set("MusicPermissionAsked", Value(true));
        old->set("NSWindowFrame", Value("0 0 10 10"));
        old->set("Size", Value(2));
    }
    {
        auto d = folder.open();
        Settings settings(*d);
        EXPECT_EQ(d->value("ClickMode"), Value(true));
        EXPECT_FALSE(d->persistentDomain().contains("MusicPermissionAsked"));
        EXPECT_FALSE(d->persistentDomain().contains("NSWindowFrame"));
        // The copied value goes through the conversions in the same launch: Size 2 arrives as
        // ArtSize large.
        EXPECT_EQ(d->value("ArtSize"), Value("large"));  // converted from the old "Size", which is gone
        EXPECT_FALSE(d->persistentDomain().contains("Size"));
        EXPECT_EQ(d->value("Reverse"), Value(false));  // an earlier user
    }
    {
        auto old = folder.open(Settings::oldAppID);
        // Set in the old domain after the copy was made. If later launches copied again, Swing
        // would turn up in the new domain below.
        old->set("Swing", Value("loose"));
        EXPECT_EQ(old->value("NSWindowFrame"), Value("0 0 10 10"));  // the old domain is left as it was
    }
    auto d = folder.open();
    Settings again(*d);
    EXPECT_FALSE(d->contains("Swing"));
}

TEST(Migration, OldValuesAreConvertedOnEveryLaunch) {
    DefaultsFolder folder;
    {
        auto d = folder.open();
        Settings settings(*d);  // settles the first install
        d->set("BlinkingLights", Value(false));
        // A first install does not store FairyLights, but TopCordLengths below it is stored and
        // has to be removed, or the bauble's old length would not be carried over.
        d->remove("FairyLights");
        d->set("CordLengths", Value(ValueDict{{"02-bauble", Value(60.0)}, {"00-edison", Value(30.0)}}));
        d->remove("TopCordLengths");
        // When darkLight is among several actions, it alone is kept; the next test shows that a
        // list without it stays whole.
        d->set("PelmDoes", Value::fromStrings({"coffee", "darkLight", "music"}));
        d->set("FlickerSound", Value("old"));
        d->set("BulbShape", Value("pear"));
        d->set("GlowLevel", Value(3));
    }
    auto d = folder.open();
    Settings settings(*d);
    EXPECT_EQ(d->value("FairyLights"), Value("off"));
    EXPECT_FALSE(d->persistentDomain().contains("BlinkingLights"));
    // Only the bauble moves to the top cords, its 60 becoming 20, and it leaves the old table. The
    // Edison's 30 stays where it was.
    EXPECT_EQ(d->value("TopCordLengths"), Value(ValueDict{{"02-bauble", Value(20.0)}}));
    EXPECT_EQ(d->value("CordLengths"), Value(ValueDict{{"00-edison", Value(30.0)}}));
    EXPECT_EQ(d->value("PelmDoes")->strings(), QStringList{"darkLight"});
    EXPECT_FALSE(d->contains("FlickerSound"));
    // With the outdated value removed, the reading falls back to c, not to the a that a first
    // install stores.
    EXPECT_EQ(settings.flickerSound(), Settings::FlickerSound::c);
    EXPECT_FALSE(d->contains("BulbShape"));
    EXPECT_FALSE(d->contains("GlowLevel"));
}

TEST(Migration, ConversionsLeaveWhatIsAlreadyCurrent) {
    DefaultsFolder folder;
    {
        auto d = folder.open();
        Settings settings(*d);
        d->set("CordLengths", Value(ValueDict{{"02-bauble", Value(60.0)}}));
        d->set("TopCordLengths", Value(ValueDict{{"02-bauble", Value(5.0)}}));
        d->set("PelmDoes", Value::fromStrings({"coffee", "music"}));
        d->set("FlickerSound", Value("b"));
        // Only a false value here is turned into FairyLights off. True leaves that key unwritten,
        // as checked at the end.
        d->set("BlinkingLights", Value(true));
        d->remove("FairyLights");
    }
    auto d = folder.open();
    Settings settings(*d);
    EXPECT_EQ(d->value("TopCordLengths"), Value(ValueDict{{"02-bauble", Value(5.0)}}));
    // A top cord length already stored wins over converting the 60, but the bauble still leaves
    // this table. An empty table remains, not a missing key.
    EXPECT_EQ(d->value("CordLengths"), Value(ValueDict{}));
    EXPECT_EQ(d->value("PelmDoes")->strings(), (QStringList{"coffee", "music"}));
    EXPECT_EQ(d->value("FlickerSound"), Value("b"));
    EXPECT_FALSE(d->persistentDomain().contains("FairyLights"));
}

TEST(Migration, ResetWritesItsTableAndLeavesTheRest) {
    DefaultsFolder folder;
    auto d = folder.open();
    Settings settings(*d);
    d->set("PelmDoes", Value::fromStrings({"website"}));
    d->set("WebsiteAddress", Value("example.com"));
    d->set("FairyLights", Value("b"));
    d->set("HiddenPullCords", Value::fromStrings({"00-edison"}));
    d->set("PullShortcut", Value(ValueDict{{"keyCode", Value(49)}}));
    d->set("SlotPlacement", Value("dock"));
    d->set("Reverse", Value(false));
    settings.resetToDefaults({});
    // A reset stores an empty table, unlike a first install, which stores 50 for each design.
    EXPECT_EQ(d->value("CordLengths"), Value(ValueDict{}));
    EXPECT_EQ(d->value("Reverse"), Value(true));
    // These three are removed instead of being given a value, while the actions, the website
    // address and the fairy lights keep what the user chose.
    EXPECT_FALSE(d->contains("HiddenPullCords"));
    EXPECT_FALSE(d->contains("PullShortcut"));
    EXPECT_FALSE(d->contains("SlotPlacement"));
    EXPECT_EQ(d->value("PelmDoes")->strings(), QStringList{"website"});
    EXPECT_EQ(d->value("WebsiteAddress"), Value("example.com"));
    EXPECT_EQ(d->value("FairyLights"), Value("b"));
}

// The bauble's old cord length of 1e308 converts to a top cord too large to hold: the file it is written
// to must still read at the next launch, with every other setting in it.
TEST(Migration, AConversionThatOverflowsLeavesAFileThatStillReads) {
    DefaultsFolder folder;
    {
        auto d = folder.open();
        Settings settings(*d);
        d->set("Design", Value("03-oiri"));
        d->set("CordLengths", Value(ValueDict{{"02-bauble", Value(1e308)}}));
        // Without this the stored top cords would win and the huge length would never be
        // converted.
        d->remove("TopCordLengths");
    }
    {
        auto d = folder.open();
        // This launch does the conversion and writes its result; the one after it shows whether
        // the file can still be read.
        Settings settings(*d);
    }
    auto d = folder.open();
    const Settings settings(*d);
    // The design would be lost with the rest if the file no longer read. The overflowed length
    // itself is reported as absent, not as infinity.
    EXPECT_EQ(settings.designID(), "03-oiri");
    EXPECT_EQ(settings.topCordLength("02-bauble"), std::nullopt);
}
