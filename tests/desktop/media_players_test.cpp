// Play/Pause on the test desktop: real mpv players over MPRIS, judged by what they answer themselves.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "outside.h"
#include "platform/alerts.h"
#include "platform/linux/async_bus.h"
#include "platform/linux/mpris_players.h"
#include "platform/user_defaults.h"
#include "system/music_key.h"

using namespace pelm;
using outside::Mpv;
using outside::waitFor;

namespace {

// Members are built in this order and destroyed in reverse: the players use the bus, the defaults
// use the folder, and the music key uses both, so a new member goes below whatever it refers to.
// Each test gets a fresh fixture, hence an empty defaults folder.
struct PlayPause : ::testing::Test {
    linux_desktop::AsyncBus bus{QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                                QStringLiteral("session")};
    linux_desktop::MprisPlayers players{bus};
    QTemporaryDir folder;
    UserDefaults defaults{folder.path(), "site.pelm.Pelmlight"};
    MusicKey music{players, defaults, Alerts::shared()};

    void SetUp() override {
        ASSERT_TRUE(waitFor([&] { return players.reachable(); }));
    }

    // Waits until the service has seen `count` players, each with a known state.
    bool seen(std::size_t count) {
        return waitFor(
            [&] {
                const auto list = players.players();
                // The count must match exactly, so a player left from an earlier test keeps this
                // false until it is gone from the list. With a count of 0 an empty list is enough.
                if (list.size() != count) return false;
                for (const auto& p : list) {
                    if (p.status == MediaPlayer::Status::unknown) return false;
                }
                return true;
            },
            10000);
    }

    // Turns the callback into a return value by running the event loop until the answer arrives.
    // With no answer in time it gives a failed outcome, so callers never read an empty optional.
    MusicKey::Result press() {
        std::optional<MusicKey::Result> result;
        music.press(0, [&](MusicKey::Result r) { result = r; });
        waitFor([&] { return result.has_value(); }, 10000);
        return result.value_or(MusicKey::Result{MediaPlayers::Outcome::failed, {}, "no answer"});
    }
};

}  // namespace

TEST_F(PlayPause, ThePlayingPlayerPausesAndPlaysAgainAndIsGoneOnceItEnds) {
    // Held by pointer so that the test can end the player midway: `reset()` kills the process and
    // waits for it, and `seen(0)` then checks that the service noticed.
    auto mpv = std::make_unique<Mpv>();
    ASSERT_TRUE(seen(1));
    ASSERT_EQ(mpv->status(), "Playing");
    EXPECT_TRUE(waitFor([&] { return players.playingSound().contains("mpv"); }));
    const auto list = players.players();
    EXPECT_EQ(list[0].identity, "mpv");
    EXPECT_EQ(list[0].pid, mpv->pid());
    EXPECT_TRUE(list[0].launched.has_value());

    EXPECT_EQ(press().outcome, MediaPlayers::Outcome::sent);
    EXPECT_TRUE(waitFor([&] { return mpv->status() == "Paused"; }));
    // A paused player sends no sound.
    EXPECT_TRUE(waitFor([&] { return !players.playingSound().contains("mpv"); }));
    EXPECT_EQ(press().outcome, MediaPlayers::Outcome::sent);
    EXPECT_TRUE(waitFor([&] { return mpv->status() == "Playing"; }));
    EXPECT_TRUE(waitFor([&] { return players.playingSound().contains("mpv"); }));
    mpv.reset();
    EXPECT_TRUE(seen(0));
}

TEST_F(PlayPause, OfTwoPlayersTheOneThatPlaysIsPausedAndLaterTheOneThatPlayedLastPlays) {
    Mpv first;
    Mpv second;
    ASSERT_TRUE(seen(2));
    first.pause();
    ASSERT_TRUE(waitFor([&] { return first.status() == "Paused"; }));
    // The service has seen it too: the first paused, the second playing.
    ASSERT_TRUE(waitFor([&] {
        // Players are matched by bus name, since both are mpv. One player adds at most 1, so 2
        // means both states have arrived; with only the first seen as paused the count stays at 1.
        int right = 0;
        for (const auto& p : players.players()) {
            if (p.busName == first.busName() && p.status == MediaPlayer::Status::paused) ++right;
            if (p.busName == second.busName() && p.status == MediaPlayer::Status::playing) ++right;
        }
        return right == 2;
    }));

    EXPECT_EQ(press().outcome, MediaPlayers::Outcome::sent);
    EXPECT_TRUE(waitFor([&] { return second.status() == "Paused"; }));
    // A press that toggled both players would have set this one playing.
    EXPECT_EQ(first.status(), "Paused");

    // Nothing plays now: the one that played last plays again.
    ASSERT_TRUE(waitFor([&] {
        // `second.status()` is mpv's own answer, and the service's list may lag behind it. A press
        // made while the list still shows a playing player would not test the choice by last
        // played.
        const auto list = players.players();
        return std::none_of(list.begin(), list.end(),
                            [](const auto& p) { return p.status == MediaPlayer::Status::playing; });
    }));
    EXPECT_EQ(press().outcome, MediaPlayers::Outcome::sent);
    EXPECT_TRUE(waitFor([&] { return second.status() == "Playing"; }));
    EXPECT_EQ(first.status(), "Paused");
}

TEST_F(PlayPause, WithNoPlayerThePressSaysNone) {
    ASSERT_TRUE(seen(0));
    EXPECT_EQ(press().outcome, MediaPlayers::Outcome::noPlayer);
}

TEST_F(PlayPause, AHungPlayerDoesNotHoldTheMainThread) {
    Mpv mpv;
    ASSERT_TRUE(seen(1));
    // A stopped process keeps its bus connection open, so its name stays on the bus while calls to
    // it go unanswered.
    mpv.suspend();
    int ticks = 0;
    QTimer ticker;
    // The ticker fires only while the event loop runs, so its count shows whether the main thread
    // was blocked. Twenty ticks of 50 ms take about a second, so the failure must not come much
    // sooner than that either.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QElapsedTimer timer;
    timer.start();
    std::optional<MusicKey::Result> result;
    music.press(0, [&](MusicKey::Result r) { result = r; });
    EXPECT_LT(timer.elapsed(), 100);  // the press itself returns at once
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(result->outcome, MediaPlayers::Outcome::failed);
    // While the player did not answer, the main thread went on.
    EXPECT_GE(ticks, 20);
    mpv.resume();
}

TEST(PlayPauseBus, WithoutTheBusNothingIsAllowedAndAPressSaysSo) {
    linux_desktop::AsyncBus nowhere{QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")};
    linux_desktop::MprisPlayers players{nowhere};
    QTemporaryDir folder;
    UserDefaults defaults{folder.path(), "site.pelm.Pelmlight"};
    MusicKey music{players, defaults, Alerts::shared()};
    // The condition never holds, so this just runs the event loop for 500 ms, times the timing
    // scale, giving the connection attempt time to fail.
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(music.isAllowed());
    std::optional<MusicKey::Result> result;
    music.press(0, [&](MusicKey::Result r) { result = r; });
    // No wait comes before this: with the bus unreachable, the callback must run within `press()`
    // itself.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, MediaPlayers::Outcome::unreachable);
}

TEST(PlayPauseBus, AHungBusDaemonDoesNotHoldTheMainThread) {
    QTemporaryDir dir;
    const QString address = "unix:path=" + dir.path() + "/bus";
    QProcess daemon;
    // `--nofork` keeps the daemon in the process started here, so `processId()` is the one to
    // stop, continue and kill.
    daemon.start("dbus-daemon", {"--session", "--nofork", "--address=" + address});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // The socket must be there before the daemon is stopped. The kernel then still takes the
    // connection but nobody answers the handshake, which makes a hang and not a refusal.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dir.path() + "/bus"); }));
    ::kill(static_cast<pid_t>(daemon.processId()), SIGSTOP);

    linux_desktop::AsyncBus hung{address, QStringLiteral("hung")};
    QElapsedTimer timer;
    timer.start();
    hung.connectInBackground();
    EXPECT_LT(timer.elapsed(), 100);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    waitFor([] { return false; }, 1500);
    EXPECT_GE(ticks, 20);
    EXPECT_FALSE(hung.connected());

    // Back from the stop, the same attempt connects.
    ::kill(static_cast<pid_t>(daemon.processId()), SIGCONT);
    EXPECT_TRUE(waitFor([&] { return hung.connected(); }, 30000));
    daemon.kill();
    daemon.waitForFinished(5000);
}

namespace {

// Answers each alert at once with 0 and keeps its message, so no dialog waits for a person and the
// test can check what was shown, in order.
class AnsweringAlerts final : public Alerts {
  public:
    int run(const Alert& alert) override {
        shown << alert.message;
        return 0;
    }
    QStringList shown;
};

}  // namespace

TEST(PlayPauseBus, WhenTheBusComesBackTheGuidanceSaysAllSet) {
    QTemporaryDir dir;
    const QString address = "unix:path=" + dir.path() + "/bus";
    auto startDaemon = [&](QProcess& daemon) {
        daemon.start("dbus-daemon", {"--session", "--nofork", "--address=" + address});
        return daemon.waitForStarted(5000) && waitFor([&] { return QFile::exists(dir.path() + "/bus"); });
    };
    QProcess first;
    ASSERT_TRUE(startDaemon(first));
    linux_desktop::AsyncBus bus{address, QStringLiteral("private")};
    linux_desktop::MprisPlayers players{bus};
    QTemporaryDir folder;
    UserDefaults defaults{folder.path(), "site.pelm.Pelmlight"};
    AnsweringAlerts alerts;
    // No settings program of the machine is started.
    int settingsOpened = 0;
    MusicKey music{players, defaults, alerts, [&](SettingsPage) {
                       ++settingsOpened;
                       return true;
                   }};
    ASSERT_TRUE(waitFor([&] { return music.isAllowed(); }));

    // The bus goes away: nothing is allowed, and a press says why.
    first.kill();
    first.waitForFinished(5000);
    // A killed daemon leaves its socket file behind. With the file still there, `startDaemon`
    // could take the second daemon for ready before it listens.
    QFile::remove(dir.path() + "/bus");
    ASSERT_TRUE(waitFor([&] { return !music.isAllowed(); }));
    std::optional<MusicKey::Result> result;
    music.press(0, [&](MusicKey::Result r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->outcome, MediaPlayers::Outcome::unreachable);

    int allowed = 0;
    music.onAllowed = [&] { ++allowed; };
    // Asked while the bus is still away, the watch finds it once it is back.
    music.requestPermission();
    EXPECT_EQ(settingsOpened, 1);
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(allowed, 0);
    QProcess second;
    ASSERT_TRUE(startDaemon(second));
    EXPECT_TRUE(waitFor([&] { return allowed == 1; }, 5000));
    // The whole list is compared, so an extra alert shown when the bus went away or when
    // permission was asked for would fail the test too.
    EXPECT_EQ(alerts.shown, QStringList{"All set"});
    EXPECT_FALSE(music.watching());
    second.kill();
    second.waitForFinished(5000);
}
