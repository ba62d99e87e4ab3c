// A music pull in the real program, judged by real mpv players over MPRIS: the one that plays pauses and
// plays again, of two the one that plays is paused, with none a note says so, and a player that hangs
// never stops the light's swing. Without the session bus the note's button leads to the guidance.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QTemporaryDir>

#include "action_pull.h"
#include "desktop_tools.h"
#include "outside.h"
#include "service_tools.h"
#include "swing_watch.h"

namespace {

class MusicPull : public ActionPull {
  protected:
    void startWithMusic() { startWith(R"({"PelmDoes": ["music"]})"); }
    // Back at rest, too.
    void pullAndSettle() { ActionPull::pullAndSettle(2500); }
    bool becomes(outside::Mpv& player, const QString& status) {
        return outside::waitFor([&] { return player.status() == status; }, 4000);
    }
};

}  // namespace

TEST_F(MusicPull, ThePlayingPlayerPausesAndPlaysAgain) {
    outside::Mpv player;
    ASSERT_FALSE(player.busName().isEmpty());
    ASSERT_TRUE(becomes(player, "Playing"));
    startWithMusic();

    pullAndSettle();
    EXPECT_TRUE(becomes(player, "Paused")) << program.output().toStdString();
    pullAndSettle();
    EXPECT_TRUE(becomes(player, "Playing")) << program.output().toStdString();
    EXPECT_FALSE(program.output().contains("did not reach a player"));
}

TEST_F(MusicPull, OfTwoPlayersTheOneThatPlaysIsPausedAndThenPlaysAgain) {
    outside::Mpv first;
    outside::Mpv second;
    ASSERT_FALSE(first.busName().isEmpty());
    ASSERT_FALSE(second.busName().isEmpty());
    first.pause();
    ASSERT_TRUE(becomes(first, "Paused"));
    ASSERT_TRUE(becomes(second, "Playing"));
    startWithMusic();

    pullAndSettle();
    EXPECT_TRUE(becomes(second, "Paused")) << program.output().toStdString();
    EXPECT_EQ(first.status(), "Paused");
    // Both are paused now: the one that played last plays again.
    pullAndSettle();
    EXPECT_TRUE(becomes(second, "Playing")) << program.output().toStdString();
    EXPECT_EQ(first.status(), "Paused");
}

TEST_F(MusicPull, WithNoPlayerTheNoteSaysSoAndNothingIsSent) {
    startWithMusic();
    pullThatCounts();
    EXPECT_TRUE(noteShows("Nothing to play yet: start a song or video first"))
        << program.output().toStdString();
    EXPECT_TRUE(program.output().contains("key not sent (no browser or player open)"));
    desktop::settle(600);
    desktop::keep(desktop::screenshot(), "music-pull-without-a-player");
}

TEST_F(MusicPull, APlayerThatHangsDoesNotStopTheSwingAndIsNotCountedAsReached) {
    outside::Mpv player;
    ASSERT_TRUE(becomes(player, "Playing"));
    startWithMusic();
    desktop::settle(500);
    player.suspend();
    pullThatCounts();
    const Swing swing = watchSwing(light.frame);
    EXPECT_TRUE(swungFreely(swing));
    // The call's time limit passes and the program says that the press reached no player.
    EXPECT_TRUE(program.waitForOutput("did not reach a player", 4000)) << program.output().toStdString();
    player.resume();
}

TEST_F(MusicPull, AHungSessionBusDoesNotStopTheSwing) {
    outside::Mpv player;
    ASSERT_TRUE(becomes(player, "Playing"));
    startWithMusic();
    desktop::settle(500);
    const qint64 bus = busNameOwnerProcess("org.freedesktop.DBus", false);
    ASSERT_GT(bus, 0);
    ::kill(static_cast<pid_t>(bus), SIGSTOP);
    pullThatCounts();
    const Swing swing = watchSwing(light.frame);
    ::kill(static_cast<pid_t>(bus), SIGCONT);
    EXPECT_TRUE(swungFreely(swing));
    // Once the bus answers again, the press that waited in it arrives.
    EXPECT_TRUE(becomes(player, "Paused")) << program.output().toStdString();
}

TEST_F(MusicPull, WithoutTheSessionBusTheNoteOffersHelpAndNothingIsSent) {
    program.environment().insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelmlight-bus");
    startWithMusic();
    pullThatCounts();
    EXPECT_TRUE(noteShows("Music needs the session bus so Pelm can press Play/Pause"))
        << program.output().toStdString();
    EXPECT_TRUE(program.output().contains("session bus off; key not sent"));
    desktop::settle(600);
    desktop::keep(desktop::screenshot(), "music-pull-without-the-bus");
}

// No settings program is installed on the test desktop: a stand-in on the path notes that it was started.
TEST_F(MusicPull, TheNotesButtonOpensThePrivacySettingsFirstAndThenExplains) {
    QTemporaryDir tools;
    const QString tool = tools.filePath("gnome-control-center");
    const QString started = tools.filePath("started");
    program.writeFile(tool, QString("#!/bin/sh\necho \"[$*]\" >> '%1'\n").arg(started).toUtf8());
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    auto& environment = program.environment();
    environment.insert("PATH", tools.path() + ":" + environment.value("PATH"));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelmlight-bus");
    startWithMusic();
    const auto clickTheNotesButton = [&] {
        pullThatCounts();
        ASSERT_TRUE(noteShows("Music needs the session bus so Pelm can press Play/Pause"))
            << program.output().toStdString();
        const auto note = desktop::shownWindow("Pelmlight note");
        ASSERT_TRUE(note);
        // The note's one button sits at its bottom centre.
        desktop::movePointer(note->center().x(), note->bottom() - 14);
        desktop::run("xdotool", {"click", "1"});
    };
    const auto startedWith = [&] {
        QFile file(started);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    // The first request opens the settings program at its first page, and no alert.
    clickTheNotesButton();
    EXPECT_TRUE(outside::waitFor([&] { return startedWith() == "[]\n"; }, 5000))
        << startedWith().toStdString();
    EXPECT_FALSE(desktop::shownWindow("Pelmlight"));

    // Once it has asked, the still-blocked alert comes first; Escape is "Not Now", which opens nothing.
    desktop::settle(600);
    clickTheNotesButton();
    EXPECT_TRUE(desktop::alertShownAndClosed("music-still-blocked-alert")) << program.output().toStdString();
    desktop::settle(300);
    EXPECT_EQ(startedWith(), "[]\n");
}
