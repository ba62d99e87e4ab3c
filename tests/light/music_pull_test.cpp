// The music pull on a clock the test moves: when it presses Play/Pause, the notes when it cannot, its
// two log lines, and the hidden rule of three quick pulls with nothing to play.

#include <gtest/gtest.h>

#include "light/music_pull.h"
#include "pull_rig.h"

using namespace pelm;
using pullrig::Rig;

namespace {

// Each rig starts with music as its one pull action. Pulls are made by calling the action
// directly, and time passes only when a test advances the clock.
struct MusicRig : Rig {
    MusicRig() { setActions(Settings::Actions{Settings::Action::music}); }
    void pull() { actions->performPullAction(false); }
    QStringList musicLines() const {
        // Only lines that start with "music: " count, and those 7 characters are cut off. Lines
        // logged by others therefore never shift the indexes the tests use: 0 is the first pull's
        // own line and 1 is whatever music logged next.
        QStringList lines;
        for (const QString& line : log())
            if (line.startsWith(QStringLiteral("music: "))) lines << line.mid(7);
        return lines;
    }
    static MediaPlayer mpv() {
        MediaPlayer player;
        player.busName = QStringLiteral("org.mpris.MediaPlayer2.mpv");
        player.identity = QStringLiteral("mpv");
        player.status = MediaPlayer::Status::paused;
        return player;
    }
    // This looks through everything opened so far, so a test that asks twice must clear the list
    // in between.
    bool videoOpened() const { return workspace.openedDefault.contains(hiddenVideoAddress().toString()); }
};

// The tail of a pull's line on a rig where nothing was set up. It is compared word for word, so a
// change to the logged wording has to be made here too.
const QString quietDesktop = QStringLiteral(
    "front app none; screen unlocked; workspace changes since launch 0; open none; sending sound: none");

}  // namespace

TEST(MusicPull, WithoutTheBusItExplainsWithAButtonAndStopsThePull) {
    MusicRig rig;
    rig.players.isReachable = false;
    rig.pull();
    EXPECT_EQ(rig.note(), QStringLiteral("Music needs the session bus so Pelm can press Play/Pause"));
    ASSERT_TRUE(rig.actions->feedback().notePanel()->hasButton());
    EXPECT_EQ(rig.musicLines(),
              QStringList{QStringLiteral("pull 1: session bus off; key not sent; ") + quietDesktop});
    // The follow-up comes 1.5 s after the pull even though no key was sent.
    rig.clock.advance(1.5);
    EXPECT_TRUE(rig.host.litCalls.empty());
    EXPECT_FALSE(rig.actions->wantsLit());
    EXPECT_EQ(rig.musicLines().value(1),
              QStringLiteral("pull 1, 1.5 s later: nothing changed (sending sound: none)"));

    // The note's button asks for the bus again.
    rig.actions->feedback().notePanel()->buttonClicked();
    EXPECT_EQ(rig.players.reconnects, 1);
    EXPECT_TRUE(rig.music.explained());
}

TEST(MusicPull, WithNothingThatCouldPlayItSaysSoAndWritesNoFollowUp) {
    MusicRig rig;
    rig.pull();
    EXPECT_EQ(rig.note(), QStringLiteral("Nothing to play yet: start a song or video first"));
    // Two seconds is past the 1.5 s at which a follow-up would come, so the one-line list below
    // shows that none was written.
    rig.clock.advance(2);
    EXPECT_EQ(rig.musicLines(),
              QStringList{QStringLiteral("pull 1: session bus on; key not sent (no browser or "
                                         "player open); ") +
                          quietDesktop});
    EXPECT_TRUE(rig.players.sent.isEmpty());
    EXPECT_TRUE(rig.host.litCalls.empty());
}

TEST(MusicPull, APlayerABrowserOrSoundFromAnotherProgramIsSomethingToPlay) {
    struct Case {
        const char* name;
        std::function<void(MusicRig&)> set;
        bool pressed;
    };
    const Case cases[] = {
        {"a player on the bus", [](MusicRig& rig) { rig.players.list = {MusicRig::mpv()}; }, true},
        {"a browser that runs",
         [](MusicRig& rig) {
             RunningApp firefox;
             firefox.appId = QStringLiteral("firefox-esr.desktop");
             firefox.name = QStringLiteral("Firefox ESR");
             rig.workspace.running = {firefox};
         },
         true},
        {"sound from another program",
         [](MusicRig& rig) { rig.players.sound = {QStringLiteral("Chromium")}; }, true},
        {"only our own sound", [](MusicRig& rig) { rig.players.sound = {QStringLiteral("Pelmlight")}; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps the sound or player of one case from counting in the
        // next.
        MusicRig rig;
        c.set(rig);
        rig.pull();
        // Stops here when nothing was logged, because indexing an empty list below would be
        // invalid.
        ASSERT_FALSE(rig.musicLines().isEmpty());
        EXPECT_EQ(rig.musicLines()[0].contains(QStringLiteral("key Play/Pause sent;")), c.pressed);
        EXPECT_EQ(rig.actions->wantsLit(), c.pressed);
    }
}

TEST(MusicPull, APressGoesToThePlayerAndTheFollowUpSaysWhatChanged) {
    MusicRig rig;
    rig.players.list = {MusicRig::mpv()};
    rig.pull();
    EXPECT_EQ(rig.players.sent, QStringList{QStringLiteral("org.mpris.MediaPlayer2.mpv")});
    EXPECT_TRUE(rig.note().isEmpty());
    // Changed after the pull and before its follow-up, which compares the two moments: no sound at
    // the pull and mpv 1.5 s later gives "none -> mpv".
    rig.players.sound = {QStringLiteral("mpv")};
    rig.host.spaces = 1;
    rig.clock.advance(1.5);
    EXPECT_EQ(rig.musicLines().value(1),
              QStringLiteral("pull 1, 1.5 s later: sending sound: none -> mpv; workspace changed"));
    rig.clock.advance(0.3);
    EXPECT_TRUE(rig.host.lit);
}

TEST(MusicPull, APressThatReachesNoPlayerSaysSo) {
    MusicRig rig;
    // Sound plays, so the key is pressed, but no player is on the bus to take it.
    rig.players.sound = {QStringLiteral("Chromium")};
    rig.pull();
    // The clock has not moved, so this second line is written during the pull itself and is not
    // the follow-up.
    EXPECT_EQ(rig.musicLines().value(1),
              QStringLiteral("pull 1: Play/Pause did not reach a player (no music player is open)"));
}

TEST(MusicPull, ThreeQuickPullsWithNothingToPlayOpenTheVideoOnceARun) {
    struct Case {
        std::vector<double> times;
        bool fires;
    };
    // Three pulls fire when the oldest is less than 3 s old at the third. With 0, 2.9 and 2.95 the
    // oldest is 2.95 s old, which is enough; with 0, 3 and 4 it is 4 s old, leaving two that
    // count.
    const Case cases[] = {
        {{0, 1, 2}, true},
        {{0, 2.9, 2.95}, true},
        {{0, 2.5, 5}, false},  // at 5 only the pull at 2.5 is less than 3 s old
        {{0, 3, 4}, false},
    };
    for (const Case& c : cases) {
        MusicRig rig;
        double now = 0;
        for (double time : c.times) {
            // The times count from the start of the case but the clock takes steps, so 0, 2.9,
            // 2.95 advances by 0, 2.9 and 0.05.
            rig.clock.advance(time - now);
            now = time;
            rig.pull();
        }
        EXPECT_EQ(rig.videoOpened(), c.fires) << c.times[1] << " " << c.times[2];
        EXPECT_EQ(rig.actions->music().hiddenDone(), c.fires);
        if (!c.fires) continue;
        // The third pull goes on without the key, and the earlier note is gone.
        EXPECT_TRUE(rig.actions->wantsLit());
        EXPECT_TRUE(rig.players.sent.isEmpty());
        rig.clock.advance(0.3);
        EXPECT_TRUE(rig.note().isEmpty());

        // Never again in this run.
        rig.workspace.openedDefault.clear();
        // All three pulls fall at the same instant, well within 3 s, so timing cannot be what
        // keeps the video closed.
        for (int i = 0; i < 3; ++i) rig.pull();
        EXPECT_FALSE(rig.videoOpened());
        EXPECT_EQ(rig.note(), QStringLiteral("Nothing to play yet: start a song or video first"));
    }
}

TEST(MusicPull, ABrowserStartedDuringTheSequenceDoesNotCountForIt) {
    MusicRig rig;
    rig.pull();
    rig.clock.advance(1);
    RunningApp firefox;
    firefox.appId = QStringLiteral("firefox-esr.desktop");
    firefox.name = QStringLiteral("Firefox ESR");
    // Launched at 1 s, after the first pull at 0. That start time is what sets it apart from
    // something that was there before the sequence.
    firefox.launched = rig.clock.now();
    rig.workspace.running = {firefox};
    rig.pull();
    // The browser counts for the pull itself.
    EXPECT_TRUE(
        rig.musicLines().value(1).contains(QStringLiteral("pull 2: session bus on; key Play/Pause sent;")));
    rig.clock.advance(1);
    rig.pull();
    EXPECT_TRUE(rig.videoOpened());

    // Something that already played before the sequence began stops it.
    MusicRig other;
    other.players.sound = {QStringLiteral("Chromium")};
    // The sound is set before the first pull, and the pulls share one instant, so only the sound
    // can stop the video.
    for (int i = 0; i < 3; ++i) other.pull();
    EXPECT_FALSE(other.videoOpened());
}

TEST(MusicPull, EachLineIsHandedOnAsItIsLoggedAndNothingIsPrinted) {
    MusicRig rig;
    QStringList handed;
    rig.actions->music().onLogged = [&](const QString& text) { handed << text; };
    rig.players.isReachable = false;
    ::testing::internal::CaptureStdout();
    rig.pull();
    rig.clock.advance(1.5);
    // Reading the captured output also ends the capture, so it comes after both the pull and its
    // follow-up.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(handed, (QStringList{"pull 1: session bus off; key not sent; " + quietDesktop,
                                   "pull 1, 1.5 s later: nothing changed (sending sound: none)"}));
    // The log without its "music: " prefix equals what was handed on, so a listener gets the bare
    // text, in the same order.
    EXPECT_EQ(rig.musicLines(), handed);
}
