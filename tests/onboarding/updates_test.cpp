// The update driver's rules, on a clock the tests move and a fake updater that the tests speak for.

#include "onboarding/updates.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "store/event_log.h"
#include "store/keys.h"

using namespace pelm;
using Kind = Updates::Phase::Kind;

namespace {

// The updater's side, played by the test: it records what the driver asks and hands its driver back.
struct FakeUpdater : Updater {
    // Set by the factory in Rig::make(). The fake does not own it; through it a test speaks as the
    // updater.
    UpdaterDriver* driver = nullptr;
    std::optional<QString> startProblem;
    bool automaticChecks = true;
    Seconds interval = 0;
    bool canCheck = true;
    int userChecks = 0;
    int backgroundChecks = 0;

    void setAutomaticChecks(bool on) override { automaticChecks = on; }
    void setCheckInterval(Seconds s) override { interval = s; }
    std::optional<QString> start() override { return startProblem; }
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override { ++userChecks; }
    void checkInBackground() override { ++backgroundChecks; }
};

// Members are destroyed in reverse order, so updates goes before the defaults, the folder and the
// installed clock that it works with. Keep it declared below them.
struct Rig {
    ManualClock clock;
    ScopedClock scoped{clock};
    QTemporaryDir dir;
    UserDefaults defaults{dir.path(), "site.pelm.Pelmlight"};
    FakeUpdater* fake = nullptr;
    QStringList relaunch;
    // Copied into the fake when the factory runs, so a test sets it before make().
    std::optional<QString> startProblem;
    std::unique_ptr<Updates> updates;
    QObject watcher;
    int changes = 0;

    // Builds the driver around a factory that supplies the fake. The factory notes the relaunch
    // arguments it is handed and keeps a plain pointer to the fake before ownership moves out with
    // the return.
    void make(QStringList arguments = {"pelmlight"}) {
        updates =
            std::make_unique<Updates>(defaults, arguments, [this](UpdaterDriver& driver, QStringList args) {
                auto updater = std::make_unique<FakeUpdater>();
                updater->driver = &driver;
                updater->startProblem = startProblem;
                fake = updater.get();
                relaunch = args;
                return updater;
            });
        updates->autoChecksOff().onChange(&watcher, [this] { ++changes; });
    }
    // Dereferences fake, so the factory must have run; the tests call start() first.
    UpdaterDriver& driver() { return *fake->driver; }

    // The updater reports a found update; the reply records the answers it gets.
    std::vector<UpdateChoice> answers;
    // Without a user check before it, this plays a find by a background check. The replies collect
    // in answers, so the tests can tell no answer, one answer and a repeated one apart.
    void find(const QString& version = "2.1") {
        driver().updateFound({22, version, QUrl("https://pelmlight.example/22"), 1, {}},
                             [this](UpdateChoice c) { answers.push_back(c); });
    }
    // The log is shared by the whole process and may hold entries of earlier tests, so the tests
    // look just at the newest entry.
    QString lastEvent() const {
        const auto& events = EventLog::shared().events();
        return events.empty() ? QString() : events.back().kind + ": " + events.back().text;
    }
};

}  // namespace

TEST(Updates, StartsTheUpdaterWithTheDailyIntervalAndChecksThreeSecondsLater) {
    Rig rig;
    rig.make();
    rig.updates->start();
    ASSERT_TRUE(rig.updates->started());
    EXPECT_TRUE(rig.fake->automaticChecks);
    EXPECT_EQ(rig.fake->interval, 86400);
    rig.clock.advance(2.9);
    EXPECT_EQ(rig.fake->backgroundChecks, 0);
    rig.clock.advance(0.2);
    EXPECT_EQ(rig.fake->backgroundChecks, 1);
    // A second start does nothing.
    FakeUpdater* first = rig.fake;
    rig.updates->start();
    EXPECT_EQ(rig.fake, first);
}

TEST(Updates, WithAutomaticChecksOffOnlyATestFeedBringsTheFirstCheck) {
    for (bool feed : {false, true}) {
        Rig rig;
        // Stored before make(), because the switch has been read from the defaults by the time the
        // constructor is done: autoChecksOff() is already true before start().
        rig.defaults.set(keys::UpdatesAutoChecksOff, Value(true));
        rig.make(feed ? QStringList{"pelmlight", "--update-feed", "http://127.0.0.1:8080/feed.json"}
                      : QStringList{"pelmlight"});
        EXPECT_TRUE(rig.updates->autoChecksOff().value());
        rig.updates->start();
        EXPECT_FALSE(rig.fake->automaticChecks);
        rig.clock.advance(10);
        EXPECT_EQ(rig.fake->backgroundChecks, feed ? 1 : 0);
    }
}

TEST(Updates, OnlyALoopbackTestFeedIsTaken) {
    const std::pair<QStringList, std::optional<QString>> cases[] = {
        {{"p", "--update-feed", "http://127.0.0.1:8080/feed.json"}, "http://127.0.0.1:8080/feed.json"},
        {{"p", "--update-feed", "https://localhost/a/b?c=d"}, "https://localhost/a/b?c=d"},
        {{"p", "--update-feed", "http://127.0.0.2/feed.json"}, std::nullopt},
        {{"p", "--update-feed", "https://pelmlight.example/feed.json"}, std::nullopt},
        {{"p", "--update-feed", "http://localhost.pelmlight.example/"}, std::nullopt},
        {{"p", "--update-feed", "no address"}, std::nullopt},
        {{"p", "--update-feed"}, std::nullopt},
        // Only the first switch counts.
        {{"p", "--update-feed", "https://pelmlight.example/", "--update-feed", "http://127.0.0.1/"},
         std::nullopt},
    };
    for (const auto& [arguments, feed] : cases) {
        Rig rig;
        rig.make(arguments);
        rig.updates->start();
        EXPECT_EQ(rig.updates->testFeed(), feed) << arguments.join(' ').toStdString();
        EXPECT_EQ(rig.driver().feedAddress(), feed) << arguments.join(' ').toStdString();
    }
}

TEST(Updates, ARelaunchKeepsTheArgumentsButTheTestOnes) {
    Rig rig;
    rig.make({"/opt/pelmlight", "--appearance", "dark", "--update-feed", "http://127.0.0.1:1/f", "--quit-at",
              "5", "-psn_0_1", "--welcome", "--listen-test-pulls", "--log-music"});
    rig.updates->start();
    // The program path goes, and so do --update-feed and --quit-at together with the value after
    // each, and --listen-test-pulls, which has none. Leaving a value behind would hand the new
    // process a stray argument. The rest keeps its order.
    EXPECT_EQ(rig.relaunch, QStringList({"--appearance", "dark", "-psn_0_1", "--welcome", "--log-music"}));
}

TEST(Updates, AnUpdaterThatCannotStartIsLoggedAndEverythingElseIgnored) {
    Rig rig;
    rig.startProblem = "this build has no key to check updates with";
    rig.make();
    rig.updates->start();
    EXPECT_FALSE(rig.updates->started());
    EXPECT_EQ(rig.lastEvent(),
              "updates: The updater did not start: this build has no key to check updates with");
    // Neither the button nor the 3 s delay, passed by the 10 s step, may leave the phase at
    // checking when the updater did not start.
    rig.updates->checkNow();
    rig.clock.advance(10);
    EXPECT_EQ(rig.updates->phase().value(), Kind::idle);
    EXPECT_FALSE(rig.updates->showsCard());
}

TEST(Updates, NothingFoundIsUpToDateOnlyWhenTheUserAsked) {
    Rig rig;
    rig.make();
    rig.updates->start();
    rig.updates->checkNow();
    EXPECT_EQ(rig.fake->userChecks, 1);
    EXPECT_EQ(rig.updates->phase().value(), Kind::checking);
    EXPECT_FALSE(rig.updates->showsCard());
    int acknowledged = 0;
    // The callback tells the updater that the report was taken. It is counted because it must come
    // in both cases, also when the user is told nothing.
    rig.driver().noUpdateFound("newest", [&] { ++acknowledged; });
    EXPECT_EQ(rig.updates->phase().value(), Kind::upToDate);
    EXPECT_EQ(acknowledged, 1);
    // The dismissal that follows keeps what the user was told.
    rig.driver().dismissInstallation();
    EXPECT_EQ(rig.updates->phase().value(), Kind::upToDate);

    // No check by the user is waiting now, as the first report ended it, so the same report takes
    // the phase back to idle.
    rig.driver().noUpdateFound("newest", [&] { ++acknowledged; });
    EXPECT_EQ(rig.updates->phase().value(), Kind::idle);
    EXPECT_EQ(acknowledged, 2);

    // While a check may not start, the button does nothing.
    rig.fake->canCheck = false;
    rig.updates->checkNow();
    EXPECT_EQ(rig.fake->userChecks, 1);
    EXPECT_EQ(rig.updates->phase().value(), Kind::idle);
}

TEST(Updates, AFoundUpdateShowsTheCardUnlessHiddenInTheLastDayByABackgroundCheck) {
    Rig rig;
    rig.make();
    rig.updates->start();
    rig.find("2.1");
    EXPECT_EQ(rig.updates->available().value(), "2.1");
    EXPECT_TRUE(rig.updates->showsCard());
    EXPECT_EQ(rig.lastEvent(), "updates: update 2.1 available");

    rig.updates->hideCard();
    EXPECT_FALSE(rig.updates->showsCard());
    EXPECT_EQ(rig.defaults.value(keys::UpdateCardHiddenUntil)->date(), rig.clock.now().addSecs(86400));
    EXPECT_TRUE(rig.answers.empty());  // hiding answers nothing

    rig.clock.advance(3600);
    rig.find("2.1");  // the daily check
    EXPECT_FALSE(rig.updates->showsCard());
    // The check button with an update known only brings the card back.
    rig.updates->checkNow();
    EXPECT_TRUE(rig.updates->showsCard());
    EXPECT_EQ(rig.fake->userChecks, 0);

    rig.updates->hideCard();
    // One second past the 86400 s counted from this second hideCard(); checkNow() above had ended
    // the first hiding.
    rig.clock.advance(86401);
    rig.find("2.1");  // a day later the card is back
    EXPECT_TRUE(rig.updates->showsCard());
}

TEST(Updates, AUserCheckShowsAFoundUpdateEvenWhenTheCardWasHidden) {
    Rig rig;
    rig.make();
    rig.updates->start();
    // Hidden with no update known yet. The update is then found by a check that the user started,
    // so the hiding must give way, unlike for the daily check in the test before.
    rig.updates->hideCard();
    rig.updates->checkNow();
    rig.find();
    EXPECT_FALSE(rig.updates->cardHidden().value());
    EXPECT_EQ(rig.updates->phase().value(), Kind::idle);
}

TEST(Updates, InstallAnswersOnceThenTheUpdaterSaysWhenItRestarts) {
    Rig rig;
    rig.make();
    rig.updates->start();
    rig.updates->install();  // no question waits: nothing happens
    EXPECT_EQ(rig.updates->phase().value(), Kind::idle);
    EXPECT_TRUE(rig.answers.empty());

    rig.find();
    EXPECT_TRUE(rig.updates->awaitsAnswer());
    rig.updates->install();
    EXPECT_EQ(rig.updates->phase().value(), Kind::downloading);
    EXPECT_EQ(rig.answers, std::vector<UpdateChoice>{UpdateChoice::install});
    EXPECT_FALSE(rig.updates->awaitsAnswer());
    // The reply was used up by the first call; a second answer to the same question must not reach
    // the updater.
    rig.updates->install();
    EXPECT_EQ(rig.answers.size(), 1u);
    EXPECT_TRUE(rig.updates->showsCard());

    bool installAnswered = false;
    // The phase and the log entry change at once, but the answer that lets the updater go on is
    // held back: it has not come after 0.7 s and has come after 0.9 s.
    rig.driver().readyToInstall([&](UpdateChoice c) { installAnswered = c == UpdateChoice::install; });
    EXPECT_EQ(rig.updates->phase().value(), Kind::restarting);
    EXPECT_EQ(rig.lastEvent(), "updates: installing 2.1 and restarting");
    rig.clock.advance(0.7);
    EXPECT_FALSE(installAnswered);
    rig.clock.advance(0.2);
    EXPECT_TRUE(installAnswered);
    // Once the install began, a dismissal changes nothing.
    rig.driver().dismissInstallation();
    EXPECT_EQ(rig.updates->phase().value(), Kind::restarting);
    EXPECT_EQ(rig.updates->available().value(), "2.1");
}

TEST(Updates, ErrorsFailOnlyWhatTheUserWaitsFor) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> before;
        Updates::Phase expected;
    };
    const Updates::Phase failed =
        Updates::Phase::failed("Couldn't update right now. Please try again later.");
    // What matters is whether something is under way, not who began it: a download or an install
    // that the updater started by itself fails visibly too, while with nothing under way the error
    // is just logged.
    const Case cases[] = {
        {"a background check", [](Rig&) {}, Kind::idle},
        {"a check the user started", [](Rig& r) { r.updates->checkNow(); }, failed},
        {"a download",
         [](Rig& r) {
             r.find();
             r.updates->install();
         },
         failed},
        {"a download the updater began", [](Rig& r) { r.driver().downloadStarted([] {}); }, failed},
        {"an install", [](Rig& r) { r.driver().installing(); }, failed},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.make();
        rig.updates->start();
        c.before(rig);
        bool acknowledged = false;
        rig.driver().updaterError("cannot reach the update server", [&] { acknowledged = true; });
        EXPECT_EQ(rig.updates->phase().value(), c.expected) << c.name;
        EXPECT_TRUE(acknowledged) << c.name;
        EXPECT_EQ(rig.lastEvent(), "updates: update error: cannot reach the update server") << c.name;
        // The dismissal keeps the failure and forgets the update, so that a new check can start.
        rig.driver().dismissInstallation();
        EXPECT_EQ(rig.updates->phase().value(), c.expected) << c.name;
        // If the update were still known, checkNow() below would bring back its card instead of
        // starting a check.
        EXPECT_FALSE(rig.updates->available().value()) << c.name;
        rig.updates->checkNow();
        EXPECT_EQ(rig.updates->phase().value(), Kind::checking) << c.name;
    }
}

TEST(Updates, ADismissalWhileAQuestionWaitsChangesNothing) {
    Rig rig;
    rig.make();
    rig.updates->start();
    rig.find();
    // Compare the error case, where a dismissal drops the update. Here the reply is still open,
    // and forgetting the update would leave a question waiting about nothing.
    rig.driver().dismissInstallation();
    EXPECT_EQ(rig.updates->available().value(), "2.1");
    EXPECT_TRUE(rig.updates->awaitsAnswer());
}

TEST(Updates, AutomaticChecksFollowTheSwitchAndAreStored) {
    Rig rig;
    rig.make();
    rig.updates->start();
    const int before = rig.changes;
    rig.updates->setAutoChecksOff(true);
    EXPECT_TRUE(rig.updates->autoChecksOff().value());
    EXPECT_FALSE(rig.fake->automaticChecks);
    EXPECT_EQ(rig.defaults.value(keys::UpdatesAutoChecksOff), Value(true));
    EXPECT_EQ(rig.changes, before + 1);
    rig.updates->setAutoChecksOff(false);
    EXPECT_TRUE(rig.fake->automaticChecks);
    // Switching back stores an explicit false; the key is not removed.
    EXPECT_EQ(rig.defaults.value(keys::UpdatesAutoChecksOff), Value(false));
    // The permission the updater may ask for follows the same switch.
    bool automatic = false;
    // The driver answers within the call itself, so automatic can be read on the next line. The
    // answer is the reverse of the stored switch: checks off is false, so it is true.
    rig.driver().permissionRequest([&](bool on) { automatic = on; });
    EXPECT_TRUE(automatic);
    EXPECT_FALSE(rig.driver().shouldPromptForPermission());
}

TEST(Updates, TheVersionTextHasAQuestionMarkForWhatIsMissing) {
    // Each half falls back by itself. A number where a string belongs counts as missing, as in the
    // third row, and the row with empty text writes no file at all.
    const std::pair<QByteArray, const char*> cases[] = {
        {R"({"CFBundleShortVersionString": "1.0.0", "CFBundleVersion": "21"})", "1.0.0 (21)"},
        {R"({"CFBundleShortVersionString": "1.0.0"})", "1.0.0 (?)"},
        {R"({"CFBundleShortVersionString": 1, "CFBundleVersion": "21"})", "? (21)"},
        {"", "? (?)"},
    };
    for (const auto& [info, text] : cases) {
        QTemporaryDir dir;
        if (!info.isEmpty()) {
            QDir().mkpath(dir.filePath("resources"));
            // f closes at the end of this block, so the text is written out before Bundle is given
            // the folder below.
            QFile f(dir.filePath("resources/Info.json"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(info);
        }
        EXPECT_EQ(Updates::versionText(Bundle(dir.path())), text);
    }
}
