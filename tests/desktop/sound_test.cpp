// The sounds through the test desktop's PulseAudio, recorded from the sink's monitor.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <iostream>
#include <numbers>

#include "outside.h"
#include "platform/bundle.h"
#include "platform/linux/pulse_output.h"
#include "platform/user_defaults.h"
#include "recording.h"
#include "service_tools.h"
#include "store/keys.h"
#include "store/settings.h"
#include "system/sound.h"

using namespace pelm;

namespace {

constexpr int kRate = 48000;
// Peak of one tone as a share of full scale. Two at once reach 0.6 at most, so their sum still
// fits in 16 bits unclipped.
constexpr double kLevel = 0.3;

// A mono 16-bit WAV file of a tone that sweeps from one pitch to another, so that two copies of it that
// overlap never cancel each other out.
QByteArray tone(double from, double to, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    QByteArray data(qsizetype(frames) * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The integral of a pitch that moves evenly from `from` to `to`. Multiplying the current
        // pitch by t instead would overshoot: 300 to 1200 would end at 2100 Hz.
        const double phase = 2 * std::numbers::pi * (from * t + (to - from) * t * t / (2 * seconds));
        const double value = kLevel * std::sin(phase);
        qToLittleEndian<qint16>(static_cast<qint16>(std::lround(value * 32767)),
                                data.data() + 2 * qsizetype(i));
    }
    QByteArray file("RIFF");
    const auto add32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        file.append(b, 4);
    };
    const auto add16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        file.append(b, 2);
    };
    // The RIFF size leaves out the file's first 8 bytes: 36 more of header, then the samples. A
    // 0.3 s tone has 14400 frames, so 28800 bytes of data and 28836 here.
    add32(static_cast<quint32>(36 + data.size()));
    file.append("WAVEfmt ");
    add32(16);
    add16(1);
    add16(1);
    add32(kRate);
    add32(kRate * 2);
    add16(2);
    add16(16);
    file.append("data");
    add32(static_cast<quint32>(data.size()));
    return file + data;
}

// Louder than a tenth of the tone counts as heard; louder than one tone can be, as two at once.
Heard listen(Recording& recording) {
    // The bounds come to 0.03 and 0.36, the second between the 0.3 of one tone and the 0.6 two can
    // reach.
    return recording.heard(kLevel / 10, kLevel * 1.2);
}

// Lays out a bundle folder with its own sounds and settings for each test. folder_ stands first
// among the members because the path of defaults_ comes from it, and settings_ in turn is built on
// defaults_.
class Sounds : public ::testing::Test {
  protected:
    Sounds()
        : defaults_(folder_.filePath(QStringLiteral("config")), QStringLiteral("sounds")),
          settings_(defaults_) {
        QDir().mkpath(folder_.filePath(QStringLiteral("resources/Sounds")));
        write(QStringLiteral("pull.wav"), tone(300, 1200, 0.3));
        write(QStringLiteral("flickerC.wav"), tone(1500, 900, 0.3));
        defaults_.set(keys::SoundOn, true);
        defaults_.set(keys::FlickerSound, "c");
    }
    // Apart from the constructor because gtest's ASSERT macros need a void function. A failure
    // here returns from write only, yet gtest then skips the test's body.
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(folder_.filePath(QStringLiteral("resources/Sounds/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    Bundle bundle() const { return Bundle(folder_.path()); }

    QTemporaryDir folder_;
    UserDefaults defaults_;
    Settings settings_;
};

}  // namespace

TEST_F(Sounds, TheVeryFirstSoundPlaysWholeAndPlayingHoldsTheMainThreadUnderAMillisecond) {
    // Recording starts before the play, or the beginning of the tone could be lost. Nothing is
    // warmed up, so the first play bears whatever setting up costs.
    Recording recording(QStringLiteral("null.monitor"));
    linux_desktop::PulseOutput output;
    const Bundle files = bundle();
    Sound sound(settings_, output, files);
    QElapsedTimer held;
    held.start();
    sound.play(Sound::Kind::pull);
    // Taken from nanoseconds, since elapsed() counts whole milliseconds and the limit is one.
    const double first = static_cast<double>(held.nsecsElapsed()) / 1e6;
    spin(800);
    const auto heard = listen(recording);
    EXPECT_NEAR(heard.seconds, 0.3, 0.01);
    EXPECT_NEAR(heard.peak, kLevel, 0.03);

    std::vector<double> plays;
    for (int i = 0; i < 50; ++i) {
        held.restart();
        sound.play(Sound::Kind::pull);
        plays.push_back(static_cast<double>(held.nsecsElapsed()) / 1e6);
        spin(5);
    }
    // The server plays the last one out, whoever asked for it; the next test must not hear it.
    spin(400);
    // Once sorted, index 25 of 50 is the upper of the two middle values.
    std::sort(plays.begin(), plays.end());
    std::cout << "[ figures  ] Sound.play on the main thread: first " << first << " ms, median " << plays[25]
              << " ms, longest " << plays.back() << " ms\n";
    EXPECT_LT(first, 1.0);
    EXPECT_LT(plays.back(), 1.0);
}

TEST_F(Sounds, TheSameSoundStartsOverAndTwoSoundsOverlap) {
    // When each sound starts is the plain build's to show: the instrumented one starts them late on a busy
    // machine, which moves the second a tenth of a second or more.
    const bool timed = outside::timingScale() == 1;
    linux_desktop::PulseOutput output;
    const Bundle files = bundle();
    Sound sound(settings_, output, files);
    // Sets up ahead and waits for it to end, so that it doesn't shift the starts timed below.
    sound.warmUp();
    sound.player().waitUntilIdle();
    {
        Recording recording(QStringLiteral("null.monitor"));
        sound.play(Sound::Kind::pull);
        spin(100);
        sound.play(Sound::Kind::pull);
        spin(800);
        const auto heard = listen(recording);
        // Starting over at 0.1 s ends at 0.4 s; an ignored second play would give 0.3 and a queued
        // one 0.6. Overlapping copies would also give 0.4, which is why the loudness is checked
        // too, in both builds.
        if (timed) {
            EXPECT_NEAR(heard.seconds, 0.4, 0.03) << "the second play starts it over";
        }
        EXPECT_LT(heard.above, 0.002) << "never two at once";
        EXPECT_LT(heard.peak, kLevel * 1.1);
    }
    {
        Recording recording(QStringLiteral("null.monitor"));
        sound.play(Sound::Kind::pull);
        spin(100);
        sound.play(Sound::Kind::flicker);
        spin(800);
        const auto heard = listen(recording);
        if (timed) {
            // The flicker runs from 0.1 to 0.4 s and shares 0.2 s with the pull.
            EXPECT_NEAR(heard.seconds, 0.4, 0.03);
            EXPECT_GT(heard.above, 0.01) << "both at once while they overlap";
        }
    }
}

TEST_F(Sounds, WithoutAServerItIsSilentAndTheSoundComesBackWithTheServer) {
    QTemporaryDir place;
    const QString socket = place.filePath(QStringLiteral("pulse.sock"));
    const QString server = QStringLiteral("unix:") + socket;
    linux_desktop::PulseOutput output(server);
    const Bundle files = bundle();
    Sound sound(settings_, output, files);
    QElapsedTimer held;
    held.start();
    sound.play(Sound::Kind::pull);
    EXPECT_LT(held.elapsed(), 5);
    // Lets the attempt without a server end before one starts, so that what is heard later comes
    // from a new play.
    sound.player().waitUntilIdle();

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), place.path());
    environment.insert(QStringLiteral("HOME"), place.path());
    // Its own server, which must not reach for the desktop's bus names.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    const auto startServer = [&](QProcess& daemon) {
        daemon.setProcessEnvironment(environment);
        // -n leaves out the default script, so just the two modules named here load. Without
        // daemonizing, the process id stays that of the server, which the signals below need.
        daemon.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
             QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
             QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=second rate=48000")});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        // A started process may not listen yet; the socket file appears once its module has
        // loaded.
        ASSERT_TRUE(waitFor([&] { return QFile::exists(socket); }, 8000));
    };
    const auto playAndHear = [&] {
        Recording recording(QStringLiteral("second.monitor"), server);
        sound.play(Sound::Kind::pull);
        spin(800);
        return listen(recording);
    };

    QProcess daemon;
    startServer(daemon);
    EXPECT_NEAR(playAndHear().seconds, 0.3, 0.01) << "the first play once the server is there";

    // A server that hangs holds only the sound queue.
    ASSERT_GT(daemon.processId(), 0);
    ::kill(static_cast<pid_t>(daemon.processId()), SIGSTOP);
    held.restart();
    sound.play(Sound::Kind::pull);
    EXPECT_LT(held.elapsed(), 5);
    ::kill(static_cast<pid_t>(daemon.processId()), SIGCONT);
    spin(500);

    daemon.kill();
    daemon.waitForFinished(5000);
    // A killed server leaves its socket file behind, and startServer would take the old file as a
    // sign that the new server is ready.
    QFile::remove(socket);
    held.restart();
    sound.play(Sound::Kind::pull);
    EXPECT_LT(held.elapsed(), 5);
    sound.player().waitUntilIdle();

    QProcess again;
    // Same address, same output and Sound: hearing the tone shows that they reconnect without
    // being built anew.
    startServer(again);
    EXPECT_NEAR(playAndHear().seconds, 0.3, 0.01) << "a new server, whose cache is empty";
    again.kill();
    again.waitForFinished(5000);
}
