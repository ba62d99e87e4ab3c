// Play/Pause: which player gets it, and the guidance while the session bus cannot be reached.

#include "system/music_key.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "platform/clock.h"
#include "store/fixture.h"
#include "store/keys.h"

using namespace pelm;
using Status = MediaPlayer::Status;

namespace {

// The name serves as the identity and as the end of the bus name, so a test can tell from either
// one which player was meant. Without lastPlaying, no time of playing is known.
MediaPlayer player(const char* name, Status status, std::optional<double> lastPlaying = std::nullopt) {
    MediaPlayer p;
    p.busName = QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromLatin1(name);
    p.identity = QString::fromLatin1(name);
    p.status = status;
    p.lastPlaying = lastPlaying;
    return p;
}

// The order of the members matters: the manual clock is installed first, and the MusicKey comes
// last because it is built from the players, defaults, alerts and openSettings above it.
struct MusicKeyTest : ::testing::Test {
    ManualClock clock;
    ScopedClock scoped{clock};
    DefaultsFolder folder;
    std::unique_ptr<UserDefaults> defaults = folder.open();
    fakes::MediaPlayers players;
    fakes::Alerts alerts;
    std::vector<SettingsPage> opened;
    std::function<bool(SettingsPage)> openSettings = [this](SettingsPage page) {
        opened.push_back(page);
        return true;
    };
    MusicKey music{players, *defaults, alerts, openSettings};

    // Returns what the completion was given, or nothing if it has not run by the time press()
    // returns. Tests that use the result directly rely on the fake answering at once.
    std::optional<MusicKey::Result> press(std::uint8_t index = 0) {
        std::optional<MusicKey::Result> result;
        music.press(index, [&](MusicKey::Result r) { result = r; });
        return result;
    }
};

}  // namespace

TEST(MusicKeyChoice, ThePlayingPlayerWinsThenTheOneThatPlayedLast) {
    EXPECT_FALSE(MusicKey::choosePlayer({}));
    auto chosen = [](std::vector<MediaPlayer> list) { return MusicKey::choosePlayer(list)->identity; };
    // Playing goes before time: b wins with 1 although a, which is paused, has the later 5.
    EXPECT_EQ(chosen({player("a", Status::paused, 5), player("b", Status::playing, 1)}), "b");
    // Of two that play, the one that started last.
    EXPECT_EQ(chosen({player("a", Status::playing, 9), player("b", Status::playing, 3)}), "a");
    // When neither plays, the later time decides, even for a stopped player against a paused one:
    // 7 beats 2.
    EXPECT_EQ(chosen({player("a", Status::paused, 2), player("b", Status::stopped, 7)}), "b");
    // Only without any times does the status decide between players that are not playing: paused
    // goes before stopped, and so does unknown in the next line.
    EXPECT_EQ(chosen({player("a", Status::stopped), player("b", Status::paused)}), "b");
    EXPECT_EQ(chosen({player("a", Status::unknown), player("b", Status::stopped)}), "a");
}

TEST_F(MusicKeyTest, APressGoesToThePlayerThatPlays) {
    players.list = {player("first", Status::paused, 1), player("second", Status::playing, 2)};
    auto result = press();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, MediaPlayers::Outcome::sent);
    EXPECT_EQ(players.sent, QStringList{"org.mpris.MediaPlayer2.second"});
}

TEST_F(MusicKeyTest, WithoutPlayersThePressSaysNoneAndWithoutTheBusUnreachable) {
    EXPECT_EQ(press()->outcome, MediaPlayers::Outcome::noPlayer);
    players.list = {player("a", Status::playing)};
    // The player stays in the list, so this shows that an unreachable bus is reported as such
    // before a player is chosen.
    players.isReachable = false;
    EXPECT_EQ(press()->outcome, MediaPlayers::Outcome::unreachable);
    EXPECT_FALSE(music.isAllowed());
    EXPECT_TRUE(players.sent.isEmpty());
}

TEST_F(MusicKeyTest, OnlyIndexZeroIsAKey) {
    players.list = {player("a", Status::playing)};
    // A wrong index still calls the completion, with a failure, and no player receives anything.
    EXPECT_EQ(press(1)->outcome, MediaPlayers::Outcome::failed);
    EXPECT_TRUE(players.sent.isEmpty());
    music.press(0);  // without a completion
    EXPECT_EQ(players.sent.size(), 1);
}

TEST_F(MusicKeyTest, TheFirstRequestTriesTheBusAgainAndWatchesLaterOnesExplainFirst) {
    players.isReachable = false;
    music.requestPermission();
    // The first request does everything at once without an alert: it tries the bus, saves that it
    // has asked, opens the privacy page and starts watching.
    EXPECT_EQ(players.reconnects, 1);
    EXPECT_TRUE(music.explained());
    EXPECT_TRUE(defaults->boolValue(keys::MusicPermissionAsked));
    EXPECT_EQ(opened, std::vector<SettingsPage>{SettingsPage::privacy});
    EXPECT_TRUE(music.watching());
    EXPECT_TRUE(alerts.shown.empty());

    // "Not Now" changes nothing.
    alerts.answer = 1;
    music.requestPermission();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "Pelmlight still can't press Play/Pause");
    EXPECT_TRUE(
        alerts.shown[0].detail.startsWith("Pelmlight presses Play/Pause by asking the music player over "
                                          "the desktop's session bus"))
        << alerts.shown[0].detail.toStdString();
    EXPECT_TRUE(alerts.shown[0].detail.contains("No permission is needed for this"));
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Try Again", "Not Now"}));
    EXPECT_EQ(players.reconnects, 1);
    EXPECT_EQ(opened.size(), 1u);

    // After a restart the question has been asked: the alert comes first, and its first button tries the
    // bus once more and watches, opening no settings, which could not help.
    MusicKey later(players, *defaults, alerts, openSettings);
    alerts.answer = 0;
    later.requestPermission();
    EXPECT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(players.reconnects, 2);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(later.watching());
}

TEST_F(MusicKeyTest, AccessThatArrivesIsToldOnceWithinASecond) {
    players.isReachable = false;
    int allowed = 0;
    music.onAllowed = [&] { ++allowed; };
    music.requestPermission();
    clock.advance(5);
    EXPECT_EQ(allowed, 0);
    // Five seconds give five tries, and the one made by requestPermission() makes six.
    EXPECT_EQ(players.reconnects, 6);  // the request's own try, then one each second
    players.isReachable = true;
    // The next try, one second later, finds the bus. That ends the watch, so the ten further
    // seconds below bring no second call and no second alert.
    clock.advance(1.0);
    EXPECT_EQ(allowed, 1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, "All set");
    EXPECT_EQ(alerts.shown[0].detail, "Pelmlight can now play and pause music. Pull the cord to try it.");
    EXPECT_FALSE(music.watching());
    clock.advance(10);
    EXPECT_EQ(allowed, 1);
}

TEST_F(MusicKeyTest, WatchingStopsSilentlyAfterFiveMinutes) {
    players.isReachable = false;
    music.requestPermission();
    // The limit is 300 seconds: at 299 the watch is still on, and at 302 it has ended without an
    // alert or any other word to the user.
    clock.advance(299);
    EXPECT_TRUE(music.watching());
    clock.advance(3);
    EXPECT_FALSE(music.watching());
    EXPECT_TRUE(alerts.shown.empty());
}
