#pragma once

// Looking at the desktop from outside the program: other processes, as a person's tools would, and
// waiting for what they show while the program's own event loop keeps running.

#include <signal.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <functional>

namespace outside {

// Runs a command to its end; its standard output, trimmed.
inline QString run(const QString& program, const QStringList& arguments, int milliseconds = 10000) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(milliseconds);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// How many times longer than usual the program under test may take to answer: 1, unless
// PELM_TIMING_SCALE says more (the sanitizers' builds run slower).
inline double timingScale() {
    bool ok = false;
    const double scale = qEnvironmentVariable("PELM_TIMING_SCALE").toDouble(&ok);
    return ok && scale >= 1 ? scale : 1;
}

// Keeps the event loop running until `done` holds or the time is up; answers `done`. The time is the
// usual one: it grows by `timingScale()`.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    const double limit = milliseconds * timingScale();
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (double(timer.elapsed()) > limit) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

inline QString gsettingsGet(const char* schema, const char* key) {
    return run("gsettings", {"get", schema, key});
}

// A real music player: mpv with its MPRIS plug-in, playing a tone into the test desktop's sound server.
class Mpv {
  public:
    Mpv() {
        process_.setProgram("mpv");
        process_.setArguments({"--no-video", "--no-terminal", "--ao=pulse", "--volume=20",
                               "av://lavfi:sine=frequency=440:duration=3600"});
        process_.start();
        process_.waitForStarted(5000);
        waitFor([this] { return !busName().isEmpty(); }, 10000);
    }
    ~Mpv() {
        resume();
        process_.kill();
        process_.waitForFinished(5000);
    }
    qint64 pid() const { return process_.processId(); }

    // Its name on the session bus, found by its process.
    QString busName() {
        if (!busName_.isEmpty()) return busName_;
        const QString names = run("gdbus", {"call", "--session", "-d", "org.freedesktop.DBus", "-o", "/",
                                            "-m", "org.freedesktop.DBus.ListNames"});
        static const QRegularExpression mpris("org\\.mpris\\.MediaPlayer2\\.[A-Za-z0-9_.]+");
        for (auto it = mpris.globalMatch(names); it.hasNext();) {
            const QString name = it.next().captured();
            const QString pid = run("gdbus", {"call", "--session", "-d", "org.freedesktop.DBus", "-o", "/",
                                              "-m", "org.freedesktop.DBus.GetConnectionUnixProcessID", name});
            if (pid.contains(QStringLiteral(" %1,").arg(process_.processId()))) busName_ = name;
        }
        return busName_;
    }
    // "Playing", "Paused" or "Stopped", as the player itself answers.
    QString status() {
        const QString answer =
            run("gdbus",
                {"call", "--session", "-d", busName(), "-o", "/org/mpris/MediaPlayer2", "-m",
                 "org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2.Player", "PlaybackStatus"},
                3000);
        static const QRegularExpression word("'(\\w+)'");
        return word.match(answer).captured(1);
    }
    void pause() {
        run("gdbus", {"call", "--session", "-d", busName(), "-o", "/org/mpris/MediaPlayer2", "-m",
                      "org.mpris.MediaPlayer2.Player.Pause"});
    }
    void suspend() { ::kill(static_cast<pid_t>(pid()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(pid()), SIGCONT); }

  private:
    QProcess process_;
    QString busName_;
};

}  // namespace outside
