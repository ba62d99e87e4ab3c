// The pull's sounds from the real program, recorded from the test desktop's sink: the very first one
// whole, the pull sound and the flicker overlapping, silence without a sound server and sound again once
// one is there; and how long a play holds the main thread.

#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iostream>

#include "action_pull.h"
#include "desktop_tools.h"
#include "recording.h"
#include "service_tools.h"
#include "swing_watch.h"

namespace {

FileSound shipped(const char* name) {
    return readSamples(QFileInfo(PELM_EXECUTABLE).absolutePath() + "/resources/Sounds/" + name + ".wav");
}

class PullSound : public ActionPull {
  protected:
    PullSound() : pullSound(shipped("pull")), flicker(shipped("flickerC")) {}

    // A light that starts lit (a pull darkens it, with the pull sound only) or dark (a pull lights it,
    // with the flicker sound as well).
    void startWithSound(bool lit) {
        startWith(QByteArray(R"({"PelmDoes": ["fidget"], "SoundOn": true, "FlickerSound": "c", )") +
                  R"("PictureLit": )" + (lit ? "true" : "false") + "}");
    }
    // Until the sounds are over.
    void pullAndWait() { pullAndSettle(1500); }
    // A tenth of the pull sound's loudest counts as heard.
    double floor() const { return hear(pullSound.levels, pullSound.rate, 0).peak / 10; }
    Heard whole(const FileSound& sound) const { return hear(sound.levels, sound.rate, floor()); }

    const FileSound pullSound;
    const FileSound flicker;
};

}  // namespace

TEST_F(PullSound, TheVeryFirstPullSoundIsHeardWholeAndOverlapsTheFlicker) {
    ASSERT_FALSE(pullSound.levels.empty());
    ASSERT_FALSE(flicker.levels.empty());
    startWithSound(true);
    const Heard file = whole(pullSound);
    {
        Recording recording("null.monitor");
        pullAndWait();
        const Heard heard = recording.heard(floor());
        std::cout << "[ figures  ] first pull sound: " << heard.seconds << " s heard of " << file.seconds
                  << " s, energy " << heard.energy / file.energy << " of the file's\n";
        EXPECT_NEAR(heard.seconds, file.seconds, 0.02);
        EXPECT_NEAR(heard.energy / file.energy, 1, 0.1);
        EXPECT_NEAR(heard.peak, file.peak, file.peak * 0.1);
    }
    // Lighting again: the flicker sound starts 0.2 s after the pull sound, while it still plays.
    {
        Recording recording("null.monitor");
        pullAndWait();
        const Heard heard = recording.heard(floor());
        const Heard flickerFile = whole(flicker);
        // The instrumented build starts the flicker's sound later.
        EXPECT_NEAR(heard.seconds, std::max(file.seconds, 0.2 + flickerFile.start + flickerFile.seconds),
                    0.04 * desktop::timingScale());
        EXPECT_NEAR(heard.energy / (file.energy + flickerFile.energy), 1, 0.2);
    }
}

TEST_F(PullSound, WithoutASoundServerThePullIsSilentAndSoundReturnsWithTheServerAndAHungServerHoldsNothing) {
    QTemporaryDir place;
    const QString socket = place.filePath("pulse.sock");
    const QString server = "unix:" + socket;
    program.environment().insert("PULSE_SERVER", server);
    startWithSound(true);
    pullThatCounts();
    const Swing swing = watchSwing(light.frame);
    EXPECT_TRUE(swungFreely(swing));
    EXPECT_TRUE(program.running());

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", place.path());
    environment.insert("HOME", place.path());
    // Its own server, which must not reach for the desktop's bus names.
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess daemon;
    daemon.setProcessEnvironment(environment);
    daemon.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                                "module-native-protocol-unix auth-anonymous=1 socket=" + socket, "-L",
                                "module-null-sink sink_name=second rate=48000"});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(socket); }, 8000));
    {
        Recording recording("second.monitor", server);
        pullAndWait();
        // This pull lights the light: the pull sound and the flicker.
        EXPECT_GT(recording.heard(floor()).seconds, whole(pullSound).seconds)
            << program.output().toStdString();
    }
    // A server that hangs holds up only the sound queue.
    ::kill(static_cast<pid_t>(daemon.processId()), SIGSTOP);
    pullThatCounts();
    EXPECT_TRUE(swungFreely(watchSwing(light.frame)));
    ::kill(static_cast<pid_t>(daemon.processId()), SIGCONT);
    daemon.kill();
    daemon.waitForFinished(5000);
}

TEST(PullSoundTiming, APlayHoldsTheMainThreadUnderAMillisecond) {
    Program program;
    program.writeFile(program.settingsPath(), R"({"PelmDoes": ["fidget"], "SoundOn": true})");
    program.start({"--measure-first-pull"});
    ASSERT_TRUE(program.waitForOutput("Pelmlight measure: done", 20000)) << program.output().toStdString();
    static const QRegularExpression line("Pelmlight measure: (\\w+) sound: main thread busy ([0-9.]+) ms");
    int plays = 0;
    for (auto it = line.globalMatch(program.output()); it.hasNext(); ++plays) {
        const auto match = it.next();
        std::cout << "[ figures  ] " << match.captured(0).toStdString() << "\n";
        EXPECT_LT(match.captured(2).toDouble(), 1.0) << match.captured(1).toStdString();
    }
    // Both pulls play the pull sound, and the one that lights the flicker as well.
    EXPECT_GE(plays, 3) << program.output().toStdString();
}
