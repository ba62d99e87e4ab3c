/*
 * Drives the settings model through its guided tour, its tab stepping and its marks for new items,
 * and compares the model's state with what ends up in the defaults and the log. Each test makes
 * its own ModelRig and calls the model directly, with hooks such as the pull step and the menu
 * reopening replaced by counters. Stepping and ending do nothing unless a tour has been started,
 * and the delayed reopening is watched by running the rig for short stretches. The helpers turn
 * yes-or-no queries into lists, so that an unexpected ring fails a test just as a missing one
 * does.
 */
#include <gtest/gtest.h>

#include "model_rig.h"
#include "onboarding/whats_new.h"
#include "platform/user_defaults.h"
#include "settings_panel/tour_strip.h"
#include "store/keys.h"

using pelm::MenuTab;
using pelm::SettingsModel;
using pelm::Symbol;
using LookPart = SettingsModel::LookPart;
using modelrig::ModelRig;

namespace {

// ringedTabs reports tabs in this order and asks about no others, so a new tab has to be added
// here before a stray ring on it can be noticed.
constexpr std::array<MenuTab, 5> everyTab{MenuTab::pullAction, MenuTab::design, MenuTab::lookFeel,
                                          MenuTab::soundBehaviour, MenuTab::guide};

std::vector<MenuTab> ringedTabs(const SettingsModel& model) {
    std::vector<MenuTab> ringed;
    for (MenuTab tab : everyTab)
        if (model.tourPointsAtTab(tab)) ringed.push_back(tab);
    return ringed;
}

// Controls are asked for by name, and only these names can appear in the result, in this order.
std::vector<QString> ringedControls(const SettingsModel& model) {
    std::vector<QString> ringed;
    for (const char* control : {"size", "cord", "glow", "swing", "pullShortcut", "reverse"})
        if (model.tourHighlightsControl(QString::fromLatin1(control))) ringed.push_back(control);
    return ringed;
}

// A missing key and a value that is not text both give an empty string, which is how the stepping
// test recognises a tab that was not stored.
QString storedTab(ModelRig& rig) {
    const auto value = rig.defaults().value(pelm::keys::MenuTab);
    return value && value->text() ? *value->text() : QString();
}

}  // namespace

TEST(Tour, WalksItsFiveStepsToTheClosingCardAndEndsOnDone) {
    ModelRig rig;
    int pullSteps = 0;
    rig.model.onPullStep = [&pullSteps] { ++pullSteps; };
    // The state before the tour differs on purpose from what the tour needs: another tab, the Dark
    // / Light page open and the glow part chosen. Without that, the resets checked below would
    // pass even if they never happened.
    rig.model.menuTab.set(MenuTab::soundBehaviour);
    rig.model.setPullActionShowsDarkLight(true);
    rig.model.setLookPart(LookPart::glow);

    rig.model.startTour();
    EXPECT_TRUE(rig.model.tourStripShown());
    EXPECT_FALSE(rig.model.pullActionShowsDarkLight()());
    // One relayout comes with the start and the second only with the end, so moving between steps
    // adds none.
    EXPECT_EQ(rig.relayouts, 1);

    struct Expected {
        MenuTab tab;
        std::vector<MenuTab> ringedTabs;
        std::vector<QString> ringedControls;
        Symbol badge;
    };
    // The pull step names no tab: the page stays where step 2 left it.
    const std::vector<Expected> steps{
        {MenuTab::pullAction, {MenuTab::pullAction}, {}, Symbol::arrowUpLeft},
        {MenuTab::design, {MenuTab::design}, {}, Symbol::arrowUpLeft},
        {MenuTab::design, {}, {}, Symbol::arrowRight},
        {MenuTab::lookFeel, {MenuTab::lookFeel}, {"size"}, Symbol::arrowUp},
        {MenuTab::pullAction, {MenuTab::pullAction}, {"pullShortcut"}, Symbol::arrowUp},
        {MenuTab::pullAction, {}, {}, Symbol::check},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Expected& e = steps[i];
        // Steps count from 1 and the table from 0: index 2 is step 3, the pull step.
        EXPECT_EQ(rig.model.tourStep(), int(i + 1));
        EXPECT_EQ(rig.model.menuTab(), e.tab);
        EXPECT_EQ(ringedTabs(rig.model), e.ringedTabs);
        EXPECT_EQ(ringedControls(rig.model), e.ringedControls);
        EXPECT_EQ(pelm::tourBadgeSymbol(rig.model.tourStep(), true), e.badge);
        // The hook fires once, on arrival at step 3 (index 2), and is not repeated on later steps.
        EXPECT_EQ(pullSteps, i >= 2 ? 1 : 0);
        // The glow part chosen before the start has given way to size, the control ringed on this
        // step.
        if (i + 1 == 4) {
            EXPECT_EQ(rig.model.lookPart()(), LookPart::size);
        }
        // The pull step is left by skipping, which writes the "Pull it skipped" entry expected
        // below. The call to nextTourStep on the sixth pass is the one that finishes the tour.
        if (i + 1 == 3) {
            rig.model.skipTourPullStep();
        } else {
            rig.model.nextTourStep();
        }
    }
    EXPECT_EQ(rig.model.tourStep(), std::nullopt);
    EXPECT_FALSE(rig.model.tourStripShown());
    EXPECT_TRUE(rig.defaults().boolValue(pelm::keys::TourDone));
    EXPECT_EQ(rig.relayouts, 2);
    EXPECT_EQ(rig.logged("tour"), (QStringList{"tour started", "Pull it skipped", "tour finished"}));
    // The tab of the last steps stays stored after the tour; the one open before it is not brought
    // back.
    EXPECT_EQ(storedTab(rig), QStringLiteral("pullAction"));

    // The badge of the pull step points to the light on whichever side it is.
    EXPECT_EQ(pelm::tourBadgeSymbol(3, false), Symbol::arrowLeft);
    // Nothing happens without a tour.
    rig.model.nextTourStep();
    rig.model.endTour(SettingsModel::TourEnd::skipped);
    // Still the three entries from before, so neither call logged anything.
    EXPECT_EQ(rig.logged("tour").size(), 3);
}

TEST(Tour, APullOnThePullStepBringsBackThePanelOnlyWhenTheTourHidIt) {
    for (const bool hidByTour : {true, false}) {
        SCOPED_TRACE(hidByTour);
        ModelRig rig;
        int reopened = 0;
        rig.model.reopenMenu = [&reopened] { ++reopened; };
        rig.model.startTour();
        // Pulls away from the pull step change nothing.
        rig.model.tourLightPulled();
        EXPECT_EQ(rig.model.tourStep(), 1);
        // Two steps on from step 1 is step 3, where a pull counts.
        rig.model.nextTourStep();
        rig.model.nextTourStep();
        // Set only after arriving at step 3, so the two runs differ in nothing but this flag.
        rig.model.tourHidMenu = hidByTour;

        rig.model.tourLightPulled();
        EXPECT_EQ(rig.model.tourStep(), 4);
        EXPECT_EQ(rig.model.menuTab(), MenuTab::lookFeel);
        EXPECT_EQ(rig.model.lookPart()(), LookPart::size);
        EXPECT_TRUE(rig.model.tourHighlightsControl("size"));
        // The flag is already cleared here, while the reopening is still to come: whether to
        // reopen has to be settled at the pull, not read from the flag when the delay ends.
        EXPECT_FALSE(rig.model.tourHidMenu);
        // Nothing at 0.99 and done by 0.99 + 0.02 = 1.01, which pins the delay to about 1 from
        // both sides.
        rig.rig.run(0.99);
        EXPECT_EQ(reopened, 0);
        rig.rig.run(0.02);
        EXPECT_EQ(reopened, hidByTour ? 1 : 0);
        EXPECT_EQ(rig.logged("tour").contains("pulled on Pull it with the menu closed by you: not reopened"),
                  !hidByTour);
        // A second pull on step 4 is an ordinary pull.
        rig.model.tourLightPulled();
        // Long enough for a second reopening to show in the count, had the extra pull scheduled
        // one.
        rig.rig.run(2);
        EXPECT_EQ(rig.model.tourStep(), 4);
        EXPECT_EQ(reopened, hidByTour ? 1 : 0);
    }
}

TEST(Tour, SkipEndsItAndRestartingBeginsAgain) {
    ModelRig rig;
    rig.model.startTour();
    for (int i = 0; i < 3; ++i) rig.model.nextTourStep();
    rig.model.tourHidMenu = true;
    // Started while a tour is at step 4: it goes back to step 1 instead of being ignored or
    // carrying on.
    rig.model.startTour();
    EXPECT_EQ(rig.model.tourStep(), 1);
    for (int i = 0; i < 3; ++i) rig.model.nextTourStep();
    // Skipping the pull step has no effect on step 4; the log entry below still names step 4 as
    // the place where the tour ended.
    rig.model.skipTourPullStep();
    rig.model.endTour(SettingsModel::TourEnd::skipped);
    EXPECT_EQ(rig.model.tourStep(), std::nullopt);
    EXPECT_FALSE(rig.model.tourHidMenu);
    EXPECT_TRUE(rig.defaults().boolValue(pelm::keys::TourDone));
    EXPECT_EQ(rig.logged("tour").last(), QStringLiteral("tour skipped at step 4"));
}

TEST(Tabs, SteppingStopsAtEitherEndAndStoresTheTab) {
    struct Case {
        MenuTab from;
        int offset;
        MenuTab to;
    };
    // The offset is added to the tab's place and held within the row. From soundBehaviour, place 3
    // counting from 0, -2 gives place 1, design; from design, 1 + 9 = 10 is held at 4, guide.
    const std::vector<Case> cases{{MenuTab::pullAction, -1, MenuTab::pullAction},
                                  {MenuTab::pullAction, 1, MenuTab::design},
                                  {MenuTab::guide, 1, MenuTab::guide},
                                  {MenuTab::soundBehaviour, -2, MenuTab::design},
                                  {MenuTab::design, 9, MenuTab::guide}};
    for (const Case& c : cases) {
        ModelRig rig;
        rig.model.selectTab(c.from);
        rig.model.stepTab(c.offset);
        EXPECT_EQ(rig.model.menuTab(), c.to) << int(c.from) << " " << c.offset;
        // The model starts on the first tab, which it never stored.
        EXPECT_EQ(storedTab(rig), c.to == MenuTab::pullAction ? QString() : pelm::menuTabNames.raw(c.to));
    }
}

TEST(WhatsNewMarks, ShowForFiveOpeningsAndGoAtTheSixth) {
    ModelRig rig;
    int published = 0;
    QObject watcher;
    rig.model.whatsNewUnseen.onChange(&watcher, [&published] { ++published; });
    // For build 21 this gives the two pullAction items checked below.
    const auto items = pelm::WhatsNew::itemsForBuild(21);
    rig.model.setWhatsNewItems(items);
    rig.model.setWhatsNewItems(items);
    // Told every time, even when the list is the same.
    EXPECT_EQ(published, 2);
    EXPECT_EQ(rig.rig.settings->whatsNewUnseen(),
              (QStringList{"pullAction.pullShortcut", "pullAction.reverse"}));
    EXPECT_EQ(rig.defaults().integerValue(pelm::keys::WhatsNewOpens), 0);
    // An item is stored as the tab's name, a dot and the part's name, while isNew takes the two
    // separately.
    EXPECT_TRUE(rig.model.isNew(MenuTab::pullAction, "reverse"));
    EXPECT_FALSE(rig.model.isNew(MenuTab::pullAction, "darkLight"));
    EXPECT_TRUE(rig.model.tabHasNew(MenuTab::pullAction));
    EXPECT_FALSE(rig.model.tabHasNew(MenuTab::lookFeel));

    // Each refresh counts as one opening. The fifth still shows the marks, and the sixth clears
    // them and removes the stored list.
    for (int opening = 1; opening <= 5; ++opening) {
        rig.model.refreshWhatsNew();
        EXPECT_TRUE(rig.model.tabHasNew(MenuTab::pullAction)) << opening;
    }
    EXPECT_EQ(published, 2);
    rig.model.refreshWhatsNew();
    EXPECT_FALSE(rig.model.tabHasNew(MenuTab::pullAction));
    EXPECT_FALSE(rig.defaults().contains(pelm::keys::WhatsNewUnseen));
    // With nothing left, openings count no further.
    rig.model.refreshWhatsNew();
    // The seventh refresh leaves the count at 6, because the list was already empty.
    EXPECT_EQ(rig.defaults().integerValue(pelm::keys::WhatsNewOpens), 6);

    // An empty list takes the key away.
    rig.model.setWhatsNewItems({});
    EXPECT_FALSE(rig.defaults().contains(pelm::keys::WhatsNewUnseen));
}

TEST(WhatsNewMarks, LeavingAPageCountsWhatItShowedAndATourCountsNothing) {
    ModelRig rig;
    rig.model.selectTab(MenuTab::pullAction);
    rig.model.setWhatsNewItems(pelm::WhatsNew::itemsBetween(19, 21));
    rig.model.startTour();
    // This step moves from pullAction to design, which outside a tour would count the page left
    // behind; all six items are still there.
    rig.model.nextTourStep();
    EXPECT_EQ(rig.model.whatsNewUnseen().size(), 6);
    rig.model.endTour(SettingsModel::TourEnd::skipped);

    // The tour ended on design, so pullAction has to be opened again before leaving it can count.
    rig.model.selectTab(MenuTab::pullAction);
    rig.model.selectTab(MenuTab::lookFeel);
    // Three of the six are gone, yet pullAction.darkLight stays although its tab was left: only
    // what the page really showed counts as seen.
    EXPECT_EQ(rig.model.whatsNewUnseen(),
              (std::set<QString>{"pullAction.darkLight", "lookFeel.size", "guide.fullScreen"}));
    // The Look & Feel page showed its Size part.
    rig.model.selectTab(MenuTab::guide);
    EXPECT_EQ(rig.model.whatsNewUnseen(), (std::set<QString>{"pullAction.darkLight", "guide.fullScreen"}));
    // Closing the panel counts the page still open, here the guide, in the same way as switching
    // to another tab.
    rig.model.panelDidClose();
    EXPECT_EQ(rig.model.whatsNewUnseen(), (std::set<QString>{"pullAction.darkLight"}));
    EXPECT_EQ(rig.rig.settings->whatsNewUnseen(), (QStringList{"pullAction.darkLight"}));
}
