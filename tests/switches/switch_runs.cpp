/*
 * Runs the program on private desktops and judges what it leaves behind. For each run of a round,
 * runSideBySide makes a Started object, whose constructor lays out a folder and starts the
 * process; check then waits, reads both output streams and compares lines, exit status and files,
 * and the destructor ends what is still running. The functions at the end only build shell text
 * for a run's script. They share the files out and pid in the run's folder, so ready must come
 * before those that read them.
 */
#include "switch_runs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

namespace {

QString executable() {
    return QStringLiteral(PELM_EXECUTABLE);
}

class Started {
  public:
    explicit Started(const SwitchRun& run) : run_(run) {
        for (qsizetype i = 0; i < run.pictures.size(); ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            // Hues 0, 120 and 240 tell the pictures apart. A hue must stay below 360, so a run can
            // have three at most.
            image.fill(QColor::fromHsv(static_cast<int>(i * 120), 160, 200));
            image.save(QDir(folder_.path()).filePath(run.pictures[i]));
        }
        QStringList arguments;
        for (const QString& a : run.arguments) arguments << (a == u"@" ? folder_.path() : a);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PELM"), executable());
        environment.insert(QStringLiteral("FOLDER"), folder_.path());
        environment.insert(QStringLiteral("SIZE"), QStringLiteral("1280x800"));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(folder_.path());
        const QString desktop = QStringLiteral(PELM_SOURCE_DIR "/scripts/desktop");
        // A script takes the place of the arguments, which are then not passed on.
        if (run.script.isEmpty())
            process_.start(desktop, QStringList{executable()} + arguments);
        else
            process_.start(desktop, {QStringLiteral("sh"), QStringLiteral("-c"), run.script});
        timer_.start();
    }
    ~Started() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(5000);
        }
    }

    bool finish() {
        // Counted from the start, so time spent checking earlier runs of the round is used up too:
        // after 25 s, a limit of 40 leaves 15. Zero is the floor because a timeout of -1 means
        // waiting without end.
        const qint64 left = std::max<qint64>(0, qint64(run_.seconds) * 1000 - timer_.elapsed());
        return process_.waitForFinished(static_cast<int>(left));
    }

    void check() {
        SCOPED_TRACE(run_.name);
        const bool ended = finish();
        const QString output = QString::fromUtf8(process_.readAllStandardOutput());
        const QString errors = QString::fromUtf8(process_.readAllStandardError());
        const std::string told = ("output:\n" + output + "\nerrors:\n" + errors.right(3000)).toStdString();
        ASSERT_TRUE(ended) << "still running after " << run_.seconds << " s\n" << told;
        EXPECT_EQ(process_.exitCode(), run_.exitCode) << told;
        const QStringList lines = output.split(u'\n');
        qsizetype from = 0;
        for (const QString& pattern : run_.expected) {
            const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
            // The search goes on below the last match, so other lines may stand between, but one
            // line cannot serve two patterns. A pattern that is not found leaves the place as it
            // was, and the later ones are still judged.
            qsizetype at = from;
            while (at < lines.size() && !whole.match(lines[at]).hasMatch()) ++at;
            EXPECT_LT(at, lines.size()) << "no line " << pattern.toStdString() << "\n" << told;
            if (at < lines.size()) from = at + 1;
        }
        for (const QString& pattern : run_.absent) {
            // Not anchored, unlike the expected patterns: a match anywhere in a line fails.
            const QRegularExpression any(pattern);
            for (const QString& line : lines) EXPECT_FALSE(any.match(line).hasMatch()) << line.toStdString();
        }
        const QStringList held = QDir(folder_.path()).entryList(QDir::Files, QDir::Name);
        for (const QString& pattern : run_.files) {
            const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
            EXPECT_FALSE(held.filter(whole).isEmpty())
                << "no file " << pattern.toStdString() << " in " << held.join(' ').toStdString();
        }
    }

    QString folder() const { return folder_.path(); }

  private:
    // Members are destroyed in reverse order, so the process goes before its folder is removed.
    SwitchRun run_;
    QTemporaryDir folder_;
    QProcess process_;
    QElapsedTimer timer_;
};

// Starts every run at once, a few at a time, and then checks each.
}  // namespace

void runSideBySide(const std::vector<SwitchRun>& runs, std::size_t together) {
    // The step must not be zero, or the loop would stand still.
    for (std::size_t first = 0; first < runs.size(); first += together) {
        std::vector<std::unique_ptr<Started>> started;
        for (std::size_t i = first; i < std::min(runs.size(), first + together); ++i)
            started.push_back(std::make_unique<Started>(runs[i]));
        for (auto& run : started) run->check();
    }
}

QString ready(const QString& switches) {
    // Once the pid is stored, $! still names the program, so tail ends when the program does.
    return "$PELM --log-events " + switches +
           " > \"$FOLDER/out\" & echo $! > \"$FOLDER/pid\"; until grep -qs 'Pelm started' \"$FOLDER/out\"; "
           "do sleep 0.1; done; sleep "
           "0.3; "
           "tail -f -n +1 --pid=$! \"$FOLDER/out\" & ";
}

QString post(const QString& name) {
    return "dbus-send --session --type=signal /site/pelm/Test site.pelm.Test.Post string:site.pelm.test." +
           name;
}

QString postUntil(const QString& name, const QString& text) {
    // Looks before it posts, so nothing is sent if the text is already there. After 60 rounds of
    // 0.25 s the script goes on without an error.
    return "for i in $(seq 60); do grep -q '" + text + "' \"$FOLDER/out\" && break; " + post(name) +
           "; sleep 0.25; done; ";
}

QString awaitLine(const QString& text) {
    return "for i in $(seq 600); do grep -q '" + text + "' \"$FOLDER/out\" && break; sleep 0.1; done; ";
}

QString quit() {
    // A plain wait returns 0, so the kill does not show in the exit status.
    return "kill $(cat \"$FOLDER/pid\"); wait";
}
