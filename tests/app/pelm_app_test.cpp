/*
 * Checks the start-up decisions of PelmApp as plain functions: arguments or stored values go in,
 * the decision comes out, and no application is started. Each test walks a table whose rows hold
 * the input beside the expected result. The design, welcome and build tables also cover a stored
 * value that is absent, which is a different case from an empty or unusable one.
 */
#include "app/pelm_app.h"

#include <gtest/gtest.h>

using namespace pelm;

TEST(PelmApp, ATestRunIsAnySwitchButTheFewThatOnlyShapeOnboarding) {
    // One switch outside the short list is enough for true. Words without dashes, such as "dark"
    // or "19", do not count, nor does the single-dash -psn argument. In the last row --appearance
    // must not swallow --quit-at as its value.
    const std::pair<QStringList, bool> cases[] = {
        {{"/usr/lib/pelmlight/pelmlight"}, false},
        {{"pelmlight", "--appearance", "dark"}, false},
        {{"pelmlight", "--log-music"}, false},
        {{"pelmlight", "--reset-onboarding", "--welcome", "--fake-first-install", "--fake-update-from", "19"},
         false},
        {{"pelmlight", "-psn_0_12345"}, false},
        {{"--self-test-pulls"}, false},  // the program's path never counts
        {{"pelmlight", "--self-test-pulls", "3"}, true},
        {{"pelmlight", "--"}, true},
        {{"pelmlight", "--anything"}, true},
        {{"pelmlight", "--measure-load=1"}, true},
        {{"pelmlight", "--appearance", "--quit-at", "1"}, true},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(PelmApp::isTestRun(args), expected) << args.join(' ').toStdString();
}

namespace {
Design design(const char* id, Design::Status status = Design::Status::live, bool available = true) {
    Design d;
    d.id = QString::fromLatin1(id);
    d.status = status;
    d.available = available;
    return d;
}
}  // namespace

TEST(PelmApp, TheStartDesignIsTheSavedUsableOneElseTheBaubleElseTheFirstUsableElseTheFirst) {
    using S = Design::Status;
    // Usable takes both a live status and availability: 01-draft fails the first and 03-gone the
    // second, so a saved choice of either falls back to 02-bauble.
    const std::vector<Design> all{design("00-edison"), design("01-draft", S::draft), design("02-bauble"),
                                  design("03-gone", S::live, false)};
    // The first entry is held, which separates "first usable" from "first": an unknown saved id
    // must give 03-oiri.
    const std::vector<Design> noBauble{design("01-held", S::held), design("03-oiri"), design("04-charm")};
    // With nothing usable even a saved 06-held is passed over, and the plain first entry,
    // 05-draft, comes back.
    const std::vector<Design> noneUsable{design("05-draft", S::draft), design("06-held", S::held)};
    const struct {
        const std::vector<Design>* loaded;
        std::optional<QString> saved;
        const char* expected;
    } cases[] = {
        {&all, QStringLiteral("00-edison"), "00-edison"},
        {&all, QStringLiteral("01-draft"), "02-bauble"},
        {&all, QStringLiteral("03-gone"), "02-bauble"},
        {&all, std::nullopt, "02-bauble"},
        {&noBauble, QStringLiteral("x"), "03-oiri"},
        {&noBauble, QStringLiteral("04-charm"), "04-charm"},
        {&noneUsable, QStringLiteral("06-held"), "05-draft"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PelmApp::chooseStartDesign(*c.loaded, c.saved).id, c.expected)
            << c.saved.value_or("none").toStdString();
}

TEST(PelmApp, TheWelcomeOpensOnTheSavedActionsAndItsAnswerSetsThem) {
    using A = Settings::Action;
    using C = WelcomeChoice;
    using D = WelcomeController::Dismissal;
    // Nothing saved and a saved empty set differ: the first opens with no current choice, the
    // second on fidget. Coffee yields to the action beside it, so coffee with music opens on
    // music. A set holding website or openItem matches no choice, so dismissing must keep what was
    // saved.
    const struct {
        std::optional<Settings::Actions> saved;
        std::optional<C> current;
        D dismissal;
    } starts[] = {
        {std::nullopt, std::nullopt, D::reportsCurrent},
        {Settings::Actions{}, C::fidget, D::reportsCurrent},
        {Settings::Actions{A::coffee, A::music}, C::music, D::reportsCurrent},
        {Settings::Actions{A::coffee, A::darkLight}, C::darkLight, D::reportsCurrent},
        {Settings::Actions{A::coffee}, C::coffee, D::reportsCurrent},
        {Settings::Actions{A::website}, std::nullopt, D::keepsSaved},
        {Settings::Actions{A::darkLight, A::openItem}, std::nullopt, D::keepsSaved},
    };
    for (const auto& s : starts) {
        const auto start = PelmApp::welcomeStart(s.saved);
        EXPECT_EQ(start.current, s.current);
        EXPECT_EQ(start.dismissal, s.dismissal);
    }

    // The way back gives one action at most: coffee with music opens on music, but answering music
    // yields music alone. Fidget is the empty set.
    const struct {
        C choice;
        Settings::Actions actions;
        const char* printed;
    } answers[] = {
        {C::darkLight, {A::darkLight}, "Dark / Light change"},
        {C::music, {A::music}, "Music play / pause"},
        {C::fidget, {}, "Fidget toy"},
        {C::coffee, {A::coffee}, "Coffee (keep awake)"},
    };
    for (const auto& a : answers) {
        EXPECT_EQ(PelmApp::actionsFor(a.choice), a.actions);
        EXPECT_EQ(PelmApp::welcomeAnswerText(a.choice), QString::fromUtf8(a.printed));
    }
    EXPECT_EQ(PelmApp::welcomeAnswerText(std::nullopt), QStringLiteral("to keep the saved pull action"));
    // The second argument lists the actions that rule a set out; a single match, here openItem,
    // makes the answer false.
    EXPECT_TRUE(PelmApp::isSimpleActionSet({A::coffee, A::music}, {A::website, A::openItem}));
    EXPECT_FALSE(PelmApp::isSimpleActionSet({A::coffee, A::openItem}, {A::website, A::openItem}));
}

TEST(PelmApp, TheBuildLastRunTellsAFirstInstallFromAnUpdateAndNeverGoesDown) {
    // The running build is 21 in each row. A stored 19 gives updatedFrom 19 and moves the stored
    // build up to 21, while a stored 30 stays 30. An answered welcome with no stored build counts
    // as an update from 0, not as a first install. Faking a first install wins over the stored 19
    // and clears updatedFrom.
    const struct {
        const char* what;
        bool guideShown;
        std::optional<std::int64_t> lastRun;
        bool fakeFirstInstall;
        bool firstInstall;
        std::optional<std::int64_t> updatedFrom;
        std::int64_t lastRunBuild;
    } cases[] = {
        {"first launch ever", false, std::nullopt, false, true, std::nullopt, 21},
        {"update from 19", true, 19, false, false, 19, 21},
        {"update, told to be a first install", true, 19, true, true, std::nullopt, 21},
        {"no welcome answered yet", false, 19, false, false, std::nullopt, 21},
        {"the same build again", true, 21, false, false, std::nullopt, 21},
        {"a downgrade", true, 30, false, false, std::nullopt, 30},
        {"answered, but no build stored", true, std::nullopt, false, false, 0, 21},
    };
    for (const auto& c : cases) {
        const auto check = PelmApp::buildCheck(c.guideShown, c.lastRun, 21, c.fakeFirstInstall);
        EXPECT_EQ(check.firstInstall, c.firstInstall) << c.what;
        EXPECT_EQ(check.updatedFrom, c.updatedFrom) << c.what;
        EXPECT_EQ(check.lastRunBuild, c.lastRunBuild) << c.what;
    }
    // A bundle without a build number never counts as an update, and keeps what was stored.
    const auto unnumbered = PelmApp::buildCheck(true, 19, 0, false);
    EXPECT_FALSE(unnumbered.updatedFrom);
    EXPECT_EQ(unnumbered.lastRunBuild, 19);
}
