// What a counted pull does, on a clock the test moves: the order of its actions, the delays of its sound
// and light, the switch and its refusal, Coffee, the website and the item.

#include <gtest/gtest.h>

#include <QScopeGuard>

#include "light/note_panel.h"
#include "platform/bookmark.h"
#include "platform/floating_window.h"
#include "pull_rig.h"

using namespace pelm;
using pullrig::Rig;
using Action = Settings::Action;

namespace {

// Matches a whole log line, category prefix included ("pull: ...", "bulb: ..."), so a line with
// any extra text before or after does not count.
bool has(const QStringList& lines, const QString& line) {
    return lines.contains(line);
}

// A file in the folder and the bookmark of it, as the item picker stores it.
std::pair<QString, Value> chosenItem(const QTemporaryDir& folder) {
    // The bookmark is made from a file that must exist at that moment, so the empty file is
    // created first. The unnamed QFile closes it again at the end of its statement. The caller's
    // folder has to outlive the returned path, because QTemporaryDir deletes its contents when it
    // is destroyed.
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile(path).open(QIODevice::WriteOnly);
    return {path, Value(Data{Bookmark::make(path).value_or(QByteArray())})};
}

}  // namespace

// Separates two states that look alike: no saved choice (nullopt) falls back to darkLight, while a
// saved but empty choice is Fidget. The third case is given as website, darkLight and must be
// logged as darkLight, website.
TEST(PullActions, LogTheChosenActionsSortedOrFidget) {
    struct Case {
        std::optional<Settings::Actions> chosen;
        bool test;
        const char* line;
    };
    const Case cases[] = {
        {std::nullopt, false, "pull: pull with Pull action darkLight"},
        {Settings::Actions{}, false, "pull: pull with Pull action Fidget"},
        {Settings::Actions{Action::website, Action::darkLight}, false,
         "pull: pull with Pull action darkLight, website"},
        {std::nullopt, true, "pull: pull (test, changes nothing) with Pull action darkLight"},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case starts the log and the pull count at nothing, so a line left
        // by one case cannot satisfy the next.
        Rig rig;
        rig.setActions(c.chosen);
        rig.actions->performPullAction(c.test);
        EXPECT_TRUE(has(rig.log(), QString::fromUtf8(c.line))) << c.line << "\n"
                                                               << rig.log().join("\n").toStdString();
        // A test pull logs its line but must not raise the host's pull count.
        EXPECT_EQ(rig.host.pulls, c.test ? 0 : 1);
    }
}

TEST(PullActions, ADarkLightPullSwitchesThenSoundsAtATenthAndLightsAtThreeTenthsThenChecksTheMode) {
    Rig rig;
    const QString picture = rig.folder.filePath(QStringLiteral("night.png"));
    QFile(picture).open(QIODevice::WriteOnly);
    rig.settings.setWallpaperPath(picture, true);
    rig.actions->performPullAction(false);
    // The wanted state flips during the call itself. The light the host shows follows 0.3 s later,
    // so the two differ in between.
    EXPECT_TRUE(rig.actions->wantsLit());
    // Reverse is on: a lit light stands for Dark Mode, and its wallpaper follows the switch.
    ASSERT_TRUE(rig.switchAnswered(1));
    EXPECT_EQ(rig.scheme.written(), std::vector<bool>{true});
    EXPECT_EQ(rig.pictures.reads, 1);

    // The clock stops just short of each deadline and then steps onto it: 0.099 s is silent, 0.100
    // s plays the sound, 0.299 s has no light, 0.300 s lights it. A delay that is too short fails
    // the first check of a pair, one that is too long fails the second.
    rig.clock.advance(0.099);
    EXPECT_EQ(rig.plays("pull"), 0);
    rig.clock.advance(0.001);
    EXPECT_EQ(rig.plays("pull"), 1);
    rig.clock.advance(0.199);
    EXPECT_TRUE(rig.host.litCalls.empty());
    rig.clock.advance(0.001);
    ASSERT_EQ(rig.host.litCalls.size(), 1u);
    EXPECT_TRUE(rig.host.litCalls[0].lit);
    // Two dips is the flicker of a light coming on. A light going dark gets none, as the hold test
    // below shows.
    EXPECT_EQ(rig.host.litCalls[0].dips, 2);
    EXPECT_EQ(rig.plays("flickerA"), 1);
    EXPECT_TRUE(rig.actions->feedback().captionShown());
    EXPECT_TRUE(rig.actions->verifyPending());
    EXPECT_TRUE(has(rig.log(), "bulb: lit (pull)"));

    // A second later the desktop's mode is read again; the store says Dark now, so the light stays.
    rig.scheme.darkNow = true;
    // The check falls due one second after the light changed, 1.3 s after the pull. The store has
    // to report Dark before this step: with Reverse on, Light Mode stands for a dark bulb and the
    // check would find a mismatch.
    rig.clock.advance(1);
    EXPECT_FALSE(rig.actions->verifyPending());
    EXPECT_TRUE(rig.host.lit);
    EXPECT_EQ(rig.host.litCalls.size(), 1u);
}

// A store that confirms only after the check's second has passed still shows the mode from before: the
// check waits for the switch's answer, so the light neither flips back nor blames another program.
TEST(PullActions, TheModeCheckWaitsForASwitchStillUnderWay) {
    Rig rig;
    rig.scheme.holdWrites(true);
    // Lets the held write go even when an ASSERT leaves the test early. It is declared after the
    // rig it refers to, so it runs before the rig is destroyed.
    const auto release = qScopeGuard([&] { rig.scheme.holdWrites(false); });
    rig.actions->performPullAction(false);
    rig.clock.advance(0.3);
    ASSERT_EQ(rig.host.litCalls.size(), 1u);
    ASSERT_TRUE(rig.host.lit);
    // Brings the clock to 1.8 s after the pull, past the 1.3 s at which the check would otherwise
    // have run, while the store still reports the old mode.
    rig.clock.advance(1.5);
    // Moving the clock alone does not bring in the switch's answer. Settling gives an unwanted
    // flip its chance to show before the next line counts the light's changes.
    fakes::settleBriefly();
    EXPECT_EQ(rig.host.litCalls.size(), 1u) << rig.log().join("\n").toStdString();

    // The mode changes before the write is let go, so whatever reads the store once the answer is
    // in already finds Dark.
    rig.scheme.darkNow = true;
    rig.scheme.holdWrites(false);
    ASSERT_TRUE(rig.switchAnswered(1));
    EXPECT_TRUE(rig.host.lit);
    EXPECT_EQ(rig.host.litCalls.size(), 1u);
    EXPECT_FALSE(rig.log().join("\n").contains("not by a Pelm pull")) << rig.log().join("\n").toStdString();
}

// With no mode to follow, the light's look is the only state a Fidget pull leaves behind. It is
// therefore saved under PictureLit, from which a later start restores it. No switch was made, so
// no mode check is scheduled.
TEST(PullActions, FidgetTogglesAndKeepsTheLightWithNoServiceCalled) {
    Rig rig;
    rig.setActions(Settings::Actions{});
    rig.actions->performPullAction(false);
    rig.clock.advance(0.3);
    EXPECT_TRUE(rig.host.lit);
    EXPECT_TRUE(rig.defaults.boolValue(keys::PictureLit));
    EXPECT_EQ(rig.plays("pull"), 1);
    EXPECT_TRUE(rig.actions->feedback().captionShown());
    EXPECT_FALSE(rig.actions->verifyPending());
    EXPECT_FALSE(rig.coffee.isOn());
    // Settling comes before the check because a stray switch could reach the store late; an empty
    // list right after the pull would prove little.
    fakes::settleBriefly();
    EXPECT_TRUE(rig.scheme.written().empty());
}

// Dark / Light is chosen as well, yet no mode is written: Coffee takes the whole pull. Its state
// changes inside the call, while the light still waits its 0.3 s.
TEST(PullActions, CoffeeRunsAloneAndTheLightFollowsIt) {
    Rig rig;
    rig.setActions(Settings::Actions{Action::coffee, Action::darkLight});
    rig.actions->performPullAction(false);
    EXPECT_TRUE(rig.coffee.isOn());
    EXPECT_EQ(EventLog::shared().reason(), QStringLiteral("pull: Coffee mode on"));
    rig.clock.advance(0.3);
    EXPECT_TRUE(rig.host.lit);

    rig.actions->performPullAction(false);
    EXPECT_FALSE(rig.coffee.isOn());
    rig.clock.advance(0.3);
    EXPECT_FALSE(rig.host.lit);
    // One sound for each pull. The second pull comes 0.3 s after the first, when the first one's
    // sound and light are already done, so it cancels neither.
    EXPECT_EQ(rig.plays("pull"), 2);
    fakes::settleBriefly();
    EXPECT_TRUE(rig.scheme.written().empty());
}

// Where only a service can hold the screen awake, the light waits for its answer: on once it holds, and
// never when it refuses.
TEST(PullActions, CoffeeWaitsForTheDesktopsAnswerBeforeTheLightComesOn) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "held");
        Rig rig;
        rig.setActions(Settings::Actions{Action::coffee});
        // With a deferred answer the request stays open until answerNow(), so the test decides
        // when the service replies.
        rig.keepAwake.deferred = true;
        if (refused) rig.keepAwake.refuseWith = 1;
        rig.actions->performPullAction(false);
        // Half a second is past the usual 0.3 s, so a light that did not wait for the answer would
        // already be on.
        rig.clock.advance(0.5);
        EXPECT_FALSE(rig.coffee.isOn());
        EXPECT_TRUE(rig.host.litCalls.empty());
        rig.keepAwake.answerNow();
        // The light gets another half second after the answer, enough for a full 0.3 s delay if
        // that is counted from the answer.
        rig.clock.advance(0.5);
        EXPECT_EQ(rig.coffee.isOn(), !refused);
        EXPECT_EQ(rig.host.lit, !refused);
        // A note appears only for the refusal; a Coffee that starts says nothing under the bulb.
        EXPECT_EQ(rig.note().isEmpty(), !refused);
    }
}

// Two different causes end alike: a low battery, which is also logged under "coffee", and a
// refusal to keep the screen awake. In both the hand still gets its sound and caption, but the
// light must not claim that Coffee is on.
TEST(PullActions, CoffeeThatCannotStartGivesSoundCaptionAndANoteButNoLight) {
    struct Case {
        bool lowBattery;
        const char* note;
    };
    for (const Case& c : {Case{true, "Coffee mode needs more than 20% battery"},
                          Case{false, "The desktop did not allow Coffee mode"}}) {
        Rig rig;
        rig.setActions(Settings::Actions{Action::coffee});
        // This flag is not a member of the rig, so both cases assign it. The second case needs it
        // false, or the battery would be blamed in place of the refusal.
        pretendLowBattery = c.lowBattery;
        if (!c.lowBattery) rig.keepAwake.refuseWith = 5;
        rig.actions->performPullAction(false);
        // The note is expected before the clock moves: it does not wait for the sound or the
        // light.
        EXPECT_EQ(rig.note(), QString::fromUtf8(c.note));
        rig.clock.advance(0.5);
        EXPECT_FALSE(rig.coffee.isOn());
        EXPECT_TRUE(rig.host.litCalls.empty());
        EXPECT_EQ(rig.plays("pull"), 1);
        EXPECT_TRUE(rig.actions->feedback().captionShown());
        EXPECT_EQ(has(rig.log(), "coffee: not turned on: battery under 20% and not charging"), c.lowBattery);
    }
}

// The first pull plans its sound for 0.1 s and its light for 0.3 s. The second comes at 0.05 s,
// drops both and plans its own for 0.15 s and 0.35 s. Two toggles from dark end at dark, so one
// sound and one change to dark remain.
TEST(PullActions, ASecondPullWithinThreeTenthsCancelsTheFirstsSoundAndLight) {
    Rig rig;
    rig.setActions(Settings::Actions{});
    rig.actions->performPullAction(false);
    rig.clock.advance(0.05);
    rig.actions->performPullAction(false);
    rig.clock.advance(1);
    EXPECT_FALSE(rig.actions->wantsLit());
    EXPECT_EQ(rig.plays("pull"), 1);
    // The second change is to dark, where the light already is.
    ASSERT_EQ(rig.host.litCalls.size(), 1u);
    EXPECT_FALSE(rig.host.litCalls[0].lit);
}

TEST(PullActions, ARefusedSwitchShowsTheRealModeAndExplainsUnlessANewerPullDecides) {
    const QString blocked = QStringLiteral("pull: the desktop blocked the Dark / Light switch (notAllowed)");
    // Counts equal lines instead of looking for one, because the last block must tell a single
    // explanation from two.
    const auto blockedCount = [&](const Rig& rig) { return rig.log().count(blocked); };
    {
        SCOPED_TRACE("after the light changed");
        Rig rig;
        rig.scheme.setScript(
            {{ColorSchemeStore::Result::notPermitted, {}}, {ColorSchemeStore::Result::notPermitted, {}}});
        rig.actions->performPullAction(false);
        // The light is brought on before the answer is waited for, so the refusal has a visible
        // change to take back.
        rig.clock.advance(0.3);
        ASSERT_TRUE(rig.host.lit);
        ASSERT_TRUE(fakes::settle([&] { return blockedCount(rig) == 1; }));
        EXPECT_FALSE(rig.host.lit);  // Light Mode with Reverse on
        EXPECT_FALSE(rig.actions->wantsLit());
        EXPECT_EQ(rig.alerts.shown.size(), 1u);
        EXPECT_TRUE(
            has(rig.log(), "bulb: dark (the switch was blocked, so the bulb shows the desktop's real mode)"));
        EXPECT_EQ(rig.pictures.reads, 0);
    }
    {
        SCOPED_TRACE("before the light changed");
        Rig rig;
        rig.scheme.setScript(
            {{ColorSchemeStore::Result::notPermitted, {}}, {ColorSchemeStore::Result::notPermitted, {}}});
        rig.actions->performPullAction(false);
        ASSERT_TRUE(fakes::settle([&] { return blockedCount(rig) == 1; }));
        // The clock stood at zero when the refusal came, before the sound was due at 0.1 s.
        // Running it on for a second proves that the planned sound and light were dropped and not
        // just late.
        rig.clock.advance(1);
        EXPECT_TRUE(rig.host.litCalls.empty());
        EXPECT_EQ(rig.plays("pull"), 0);
        EXPECT_FALSE(rig.actions->wantsLit());
    }
    {
        SCOPED_TRACE("a newer pull pending");
        Rig rig;
        rig.scheme.setScript(
            {{ColorSchemeStore::Result::notPermitted, {}}, {ColorSchemeStore::Result::notPermitted, {}}});
        rig.actions->performPullAction(false);
        // Made with the clock still at zero, so the first pull's change has not happened yet. It
        // turns the wanted state back to dark, and only the refusal that belongs to it may log and
        // alert.
        rig.actions->performPullAction(false);
        // Both answers come; the first finds the second pull's change pending and leaves everything to it.
        ASSERT_TRUE(fakes::settle([&] { return blockedCount(rig) == 1; }));
        fakes::settleBriefly();
        EXPECT_EQ(blockedCount(rig), 1);
        EXPECT_EQ(rig.alerts.shown.size(), 1u);
        rig.clock.advance(1);
        EXPECT_TRUE(rig.host.litCalls.empty());
    }
}

// The light and the artwork's dark look are separate states. While a pull's change is pending, a
// mode report alters only the artwork, since the pull itself will set the light; otherwise the
// light would change twice.
TEST(PullActions, AnOutsideModeChangeWhilePendingOnlyTurnsTheGlowAndLaterTheLightFollows) {
    Rig rig([](fixture::DesignsFolder& designs) {
        artfixture::bulb(designs, QStringLiteral("bulb"));
        return artfixture::configured(designs.folder(QStringLiteral("bulb")));
    });
    rig.actions->performPullAction(false);
    rig.actions->systemAppearanceChanged(true);
    EXPECT_TRUE(rig.host.art().isDark());
    EXPECT_TRUE(rig.host.litCalls.empty());
    // Keeps the store in step with the reported mode, so the check a second after the light
    // changes finds Dark and leaves the light on.
    rig.scheme.darkNow = true;
    rig.clock.advance(0.3);
    ASSERT_EQ(rig.host.litCalls.size(), 1u);
    EXPECT_TRUE(has(rig.log(), "bulb: lit (pull)")) << rig.log().join("\n").toStdString();

    // Long after the pull the desktop goes Light by other means: the light follows and says why.
    rig.clock.advance(5);
    // The pull's own check is long over by now, so this change cannot be put down to the pull.
    // With Reverse on, Light Mode means a dark bulb.
    rig.actions->systemAppearanceChanged(false);
    EXPECT_FALSE(rig.host.lit);
    EXPECT_FALSE(rig.host.art().isDark());
    EXPECT_TRUE(has(rig.log(),
                    "bulb: dark (Desktop switched to Light Mode (not by a Pelm pull: its settings program, a "
                    "schedule or another app))"));

    // A test's held state wins over the mode.
    rig.actions->testHeldLit = true;
    rig.actions->systemAppearanceChanged(false);
    EXPECT_TRUE(rig.host.lit);
}

// The hold is the sum of the parts named in the first case. Going dark, or a desktop that reduces
// motion, drops the 0.35 and leaves 0.3 + 0.3 = 0.6 s. The reduced motion in effect decides the
// flicker instead, which is why the last case has no dips and still the long hold.
TEST(PullActions, TheHoldAfterAPullIsLongerWhileALightWarmsUpUnlessTheDesktopReducesMotion) {
    struct Case {
        bool startsLit;
        bool desktopReduces;
        bool reduceInEffect;
        double hold;
        int dips;
    };
    const Case cases[] = {
        {false, false, false, 0.95, 2},  // the knob has no warm-up: 0 + 0.35 + 0.3 + 0.3
        {true, false, false, 0.6, 0},
        {false, true, true, 0.6, 0},
        {false, false, true, 0.95, 0},  // a measurement's override lights without flicker, the hold as usual
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.setActions(Settings::Actions{});
        // The wanted and the shown state are set alike, so the pull starts from a settled light
        // and toggles it.
        rig.actions->setWantsLit(c.startsLit);
        rig.host.lit = c.startsLit;
        rig.host.desktopReduces = c.desktopReduces;
        rig.host.reduceMotion = c.reduceInEffect;
        // Starts the pull at 2 s to show that the hold is a point on the clock and not a length:
        // the first case must give 2.95.
        rig.clock.advance(2);
        rig.actions->performPullAction(false);
        EXPECT_NEAR(rig.host.hold, 2 + c.hold, 1e-9);
        rig.clock.advance(0.3);
        ASSERT_EQ(rig.host.litCalls.size(), 1u);
        EXPECT_EQ(rig.host.litCalls[0].dips, c.dips);
        EXPECT_EQ(rig.host.litCalls[0].warmUp, 0);
    }
}

TEST(PullActions, AMissingWebsiteOrItemStopsThePullWithItsNote) {
    QTemporaryDir folder;
    const auto chosen = chosenItem(folder);
    const auto& path = chosen.first;
    // Named, not bound: a lambda below takes it.
    const auto& bookmark = chosen.second;
    // The bookmark was made while the file existed. Removing the file now gives the third case a
    // saved choice that leads nowhere, unlike the second case, where nothing was ever chosen.
    QFile::remove(path);

    struct Case {
        Action action;
        std::function<void(Rig&)> set;
        const char* note;
        const char* line;
    };
    const Case cases[] = {
        {Action::website, [](Rig& rig) { rig.defaults.set(keys::WebsiteAddress, "not a site"); },
         "Add a website first", "website: no website address yet"},
        {Action::openItem, [](Rig&) {}, "Pick an app or file first", "open item: nothing chosen yet"},
        {Action::openItem, [&](Rig& rig) { rig.defaults.set(keys::OpenItemBookmark, bookmark); },
         "Not found. Pick it again.", "open item: the chosen item was not found"},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Dark / Light is chosen beside the failing action to show that the whole pull stops: the
        // missing target also prevents the toggle.
        rig.setActions(Settings::Actions{c.action, Action::darkLight});
        c.set(rig);
        rig.actions->performPullAction(false);
        EXPECT_EQ(rig.note(), QString::fromUtf8(c.note));
        EXPECT_TRUE(has(rig.log(), QString::fromUtf8(c.line))) << c.line;
        EXPECT_TRUE(has(rig.log(), QStringLiteral("note: shown under the bulb: \"") + c.note + "\""));
        rig.clock.advance(1);
        EXPECT_TRUE(rig.host.litCalls.empty());
        EXPECT_FALSE(rig.actions->wantsLit());
        // Neither way of opening may be used, the default handler or a particular app.
        EXPECT_TRUE(rig.workspace.openedDefault.isEmpty() && rig.workspace.openedWith.empty());
    }
}

TEST(PullActions, TheWebsiteAndTheItemOpenAfterTheToggleAndAFailedOpeningIsLoggedAsOne) {
    QTemporaryDir folder;
    const auto [item, bookmark] = chosenItem(folder);
    for (const bool fails : {false, true}) {
        Rig rig;
        rig.setActions(Settings::Actions{Action::website, Action::openItem});
        rig.defaults.set(keys::OpenItemBookmark, bookmark);
        // Both addresses are made to fail, so the website's failure must not keep the item from
        // being tried: the list of openings below is the same in both rounds.
        if (fails) rig.workspace.failingDefault = {item, QStringLiteral("https://pelmlight.example")};
        rig.actions->performPullAction(false);
        // Holds in the failing round too. The toggle is already planned when the openings are
        // tried, and a failed one does not take it back, unlike a missing target.
        EXPECT_TRUE(rig.actions->wantsLit());
        EXPECT_TRUE(rig.actions->bulbChangePending());
        // No website saved: the product's own site, in the default browser as none runs.
        EXPECT_EQ(rig.workspace.openedDefault,
                  (QStringList{QStringLiteral("https://pelmlight.example"), item}));
        EXPECT_EQ(has(rig.log(), "website: opened the chosen website in the default browser"), !fails);
        EXPECT_EQ(has(rig.log(), "website: could not open the chosen website (no handler)"), fails);
        EXPECT_EQ(has(rig.log(), "open item: opened the chosen item"), !fails);
        EXPECT_EQ(has(rig.log(), "open item: could not open the chosen item (no handler)"), fails);
    }
}

// The running app is matched to a website handler with the same app id, and the address goes to
// that app instead of the default one. The address is saved without a scheme and must be opened
// with https in front.
TEST(PullActions, AWebsiteOpensInTheRunningBrowserAndSaysWhich) {
    Rig rig;
    rig.setActions(Settings::Actions{Action::website});
    rig.defaults.set(keys::WebsiteAddress, "example.org/news");
    rig.workspace.handlers = {{QStringLiteral("firefox-esr.desktop"),
                               QStringLiteral("Firefox ESR"),
                               QStringLiteral("firefox-esr"),
                               {}}};
    RunningApp firefox;
    firefox.appId = QStringLiteral("firefox-esr.desktop");
    firefox.name = QStringLiteral("Firefox ESR");
    rig.workspace.running = {firefox};
    rig.actions->performPullAction(false);
    ASSERT_EQ(rig.workspace.openedWith.size(), 1u);
    EXPECT_EQ(rig.workspace.openedWith[0].appId, QStringLiteral("firefox-esr.desktop"));
    EXPECT_EQ(rig.workspace.openedWith[0].address, QStringLiteral("https://example.org/news"));
    EXPECT_TRUE(has(rig.log(), "website: opened the chosen website in Firefox ESR (already running)"));
}

TEST(PullActions, ATestPullSpinsTheSlotMachineAndFlipsTheLightWithNothingElse) {
    Rig rig([](fixture::DesignsFolder& designs) {
        artfixture::slotMachine(designs, QStringLiteral("slot"));
        return artfixture::configured(designs.folder(QStringLiteral("slot")));
    });
    ASSERT_TRUE(rig.host.art().slot());
    rig.setActions(Settings::Actions{Action::coffee, Action::music});
    // Saved as dark beforehand, so the later check can tell that a test pull lights the bulb
    // without saving the new look.
    rig.defaults.set(keys::PictureLit, false);
    rig.actions->performPullAction(true);
    const QStringList log = rig.log();
    ASSERT_FALSE(log.isEmpty());
    // The spin has to be the very first line of the log, ahead of the line for the pull itself.
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("pull: slot machine: "))) << log[0].toStdString();
    const QStringList symbols = log[0].mid(QStringLiteral("pull: slot machine: ").size()).split(", ");
    EXPECT_GE(symbols.size(), 3);
    rig.clock.advance(1);
    EXPECT_TRUE(rig.host.lit);
    EXPECT_FALSE(rig.coffee.isOn());
    // Both counts are added up, so a single play of either sound fails the check.
    EXPECT_EQ(rig.plays("pull") + rig.plays("flickerA"), 0);
    EXPECT_FALSE(rig.actions->feedback().captionShown());
    EXPECT_FALSE(rig.defaults.boolValue(keys::PictureLit));
    EXPECT_EQ(rig.host.pulls, 0);

    // A real pull of a slot machine plays its own ding, not the pull sound.
    rig.setActions(Settings::Actions{});
    rig.actions->performPullAction(false);
    rig.clock.advance(1);
    EXPECT_EQ(rig.plays("pull"), 0);
}

// The end of Coffee is reported by calling coffeeEnded() directly with a reason, and that reason
// must reappear in both the log line and the note. When another action is chosen too, the light
// does not stand for Coffee, so neither it nor a note changes.
TEST(PullActions, CoffeeEndingByItselfDarkensTheLightOnlyWhenCoffeeIsAllThePullDoes) {
    {
        Rig rig;
        rig.setActions(Settings::Actions{Action::coffee});
        rig.actions->performPullAction(false);
        rig.clock.advance(0.3);
        ASSERT_TRUE(rig.host.lit);
        rig.actions->coffeeEnded(QStringLiteral("the 30 minutes timer ran out"));
        EXPECT_FALSE(rig.host.lit);
        EXPECT_TRUE(has(rig.log(), "bulb: dark (Coffee mode ended: the 30 minutes timer ran out)"));
        EXPECT_EQ(rig.note(), QStringLiteral("Coffee mode off: the 30 minutes timer ran out"));
        // The note has to be still readable 3.9 s after it appeared.
        rig.clock.advance(3.9);
        EXPECT_FALSE(rig.note().isEmpty());
    }
    {
        SCOPED_TRACE("a light change on its way");
        Rig rig;
        rig.setActions(Settings::Actions{Action::coffee});
        rig.actions->performPullAction(false);
        // Called before the clock moves, with the change to lit still 0.3 s away. That change must
        // be dropped, or the light would come on for a Coffee that has already ended.
        rig.actions->coffeeEnded(QStringLiteral("battery under 20%"));
        EXPECT_FALSE(rig.actions->bulbChangePending());
        rig.clock.advance(1);
        EXPECT_FALSE(rig.host.lit);
        EXPECT_TRUE(rig.host.litCalls.empty());
        EXPECT_EQ(rig.note(), QStringLiteral("Coffee mode off: battery under 20%"));
    }
    {
        Rig rig;
        rig.setActions(Settings::Actions{Action::coffee, Action::music});
        rig.host.lit = true;
        rig.actions->setWantsLit(true);
        rig.actions->coffeeEnded(QStringLiteral("battery under 20%"));
        EXPECT_TRUE(rig.host.lit);
        EXPECT_TRUE(rig.note().isEmpty());
    }
}

TEST(PullActions, TheStatusLinesSayWhatThePullWouldDo) {
    Rig rig;
    rig.setActions(Settings::Actions{});
    // Each value set here shows in one of the lines: Click mode in the first, 60 minutes as "1
    // hour" in the third, the unreachable players in the fourth, the lit host in the second.
    rig.defaults.set(keys::ClickMode, true);
    rig.defaults.set(keys::CoffeeMinutes, 60);
    rig.players.isReachable = false;
    rig.host.lit = true;
    const QStringList expected{
        QStringLiteral("Pull action: Fidget (Click mode)"),
        QStringLiteral("Bulb now: lit; Reverse on; desktop in Light Mode"),
        QStringLiteral("Coffee: off; timer 1 hour"),
        QStringLiteral("Permission: the session bus (Play/Pause key) not allowed"),
        QStringLiteral(
            "How a Music pull works (round 24): it presses the Play/Pause key; Pelm picks the player. Pelm "
            "listens to no sound and opens no app."),
        QStringLiteral("Power: Low Power Mode off; battery under 20% and not charging: no"),
    };
    // Compares the whole list, so the order and number of lines matter as much as their words; the
    // checks further down rely on that order by index.
    EXPECT_EQ(rig.actions->statusText(), expected);
    rig.setActions(std::nullopt);
    // A removed value differs from any number of minutes: Coffee then has no timer and lasts until
    // the next pull.
    rig.defaults.remove(keys::CoffeeMinutes);
    EXPECT_EQ(rig.actions->statusText()[0], QStringLiteral("Pull action: darkLight (Click mode)"));
    EXPECT_EQ(rig.actions->statusText()[2], QStringLiteral("Coffee: off; timer until the next pull"));
}

// Three rules take turns. Only Coffee starts dark, whatever is saved. With Dark / Light the light
// is lit when the mode's darkness equals Reverse, so Dark with Reverse on is lit and Dark with
// Reverse off is not. Any other choice restores PictureLit.
TEST(PullActions, TheLightStartsDarkWithOnlyCoffeeElseFollowsTheModeOrTheSavedState) {
    struct Case {
        std::optional<Settings::Actions> chosen;
        bool reverse, dark, pictureLit, lit;
    };
    // In each case the inputs that should not matter point the other way where they can: the
    // second has a saved dark look but must be lit, the third a saved lit look but must be dark.
    const Case cases[] = {
        {Settings::Actions{Action::coffee}, true, true, true, false},
        {std::nullopt, true, true, false, true},
        {std::nullopt, false, true, true, false},
        {Settings::Actions{Action::music}, true, true, true, true},
        {Settings::Actions{Action::music}, true, true, false, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.setActions(c.chosen);
        rig.defaults.set(keys::Reverse, c.reverse);
        rig.defaults.set(keys::PictureLit, c.pictureLit);
        // Called on the class and not on the rig's own actions; the rig only supplies the settings
        // to read, and no pull is made.
        EXPECT_EQ(PullActions::initialWantsLit(rig.settings, c.dark), c.lit);
    }
}
