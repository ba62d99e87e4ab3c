/*
 * Drives and reads the X desktop from outside the program under test, by running command-line
 * tools and parsing what they print. They all go through one helper that waits without blocking
 * the event loop, so windows of the test process itself can go on answering while a tool looks at
 * them. Ordinary calls use the display of the test's environment; real input and screenshots go to
 * the one named by INPUT_DISPLAY, if it is set. Whether a process is at rest is judged from the
 * thread counters in /proc.
 */
#include "desktop_tools.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <map>

#include "outside.h"

namespace desktop {

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    return outside::waitFor(done, milliseconds);
}

void settle(int milliseconds) {
    // The condition can't come true, so the wait lasts its full time while events are handled.
    waitUntil([] { return false; }, milliseconds);
}

namespace {

QString runOn(const QString& display, const QString& tool, const QStringList& arguments) {
    QProcess process;
    // With no display named, the tool inherits this process's environment unchanged.
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
    }
    process.start(tool, arguments);
    QElapsedTimer timer;
    timer.start();
    // QProcess's own blocking wait would stop this process's event loop, and a tool that needs an
    // answer from one of its windows would get none. A tool still running when the time is up is
    // killed as `process` goes out of scope, and what it has printed so far is returned.
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

}  // namespace

QString run(const QString& tool, const QStringList& arguments) {
    return runOn({}, tool, arguments);
}

QString input(const QStringList& arguments) {
    return runOn(qEnvironmentVariable("INPUT_DISPLAY"), QStringLiteral("xdotool"), arguments);
}

void movePointer(int x, int y) {
    // Not xdotool's own waiting: it waits forever for a move to where the pointer already is.
    run("xdotool", {"mousemove", QString::number(x), QString::number(y)});
    // Qt speaks of the pointer in points, which are pixels only at a pixel ratio of 1.
    const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    // QCursor gives whole points, so at a ratio of 2 pixel 181 may read back as point 90, which is
    // pixel 180. The slack grows with the ratio for that: 4 pixels there, x and y taken together.
    EXPECT_TRUE(waitUntil([&] {
        return (QPointF(QCursor::pos()) * ratio - QPointF(x, y)).manhattanLength() <= 2 * ratio;
    })) << x
        << ", " << y;
}

namespace {

// Each thread's count of switches, by its id.
std::map<QString, long long> threadSwitches(long long pid) {
    const QString process = "/proc/" + (pid ? QString::number(pid) : QStringLiteral("self"));
    std::map<QString, long long> counts;
    for (const QString& thread : QDir(process + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(process + "/task/" + thread + "/status");
        // A thread can end between the listing and this open; it is then left out.
        if (!status.open(QIODevice::ReadOnly)) continue;
        long long& count = counts[thread];
        for (const QByteArray& line : status.readAll().split('\n')) {
            // Two lines of the file match, the voluntary and the nonvoluntary switches, and the
            // count is their sum: 12 and 3 give 15.
            if (line.contains("ctxt_switches")) count += line.split(':').value(1).trimmed().toLongLong();
        }
    }
    return counts;
}

}  // namespace

long long contextSwitches(long long pid) {
    long long total = 0;
    for (const auto& [thread, count] : threadSwitches(pid)) total += count;
    return total;
}

long long contextSwitchesWhile(long long pid, const std::function<void()>& during, QString* woken) {
    const auto before = threadSwitches(pid);
    during();
    long long total = 0;
    const QString process = "/proc/" + (pid ? QString::number(pid) : QStringLiteral("self"));
    // Goes through the threads alive afterwards, each against its own earlier count, a new one
    // against 0. With A at 10 and B at 5 before, and A at 12 and a new C at 3 after, the result is
    // 2 + 3 = 5. Subtracting totals would give 15 - 15 = 0, because B took its 5 along.
    for (const auto& [thread, count] : threadSwitches(pid)) {
        const auto earlier = before.find(thread);
        const long long added = count - (earlier == before.end() ? 0 : earlier->second);
        total += added;
        if (!woken || added == 0) continue;
        // If the thread has ended since it was counted, its name can't be read and its id is used.
        QFile name(process + "/task/" + thread + "/comm");
        const QString named =
            name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll().trimmed()) : thread;
        *woken += (woken->isEmpty() ? "" : ", ") + named + (earlier == before.end() ? " (new) " : " ") +
                  QString::number(added);
    }
    return total;
}

double timingScale() {
    return outside::timingScale();
}

bool waitUntilQuiet(long long pid, int quietMilliseconds, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    // The limit is looked at between spells, so the last one may run past it. With the default
    // times and a scale of 1, about 20 spells of 1500 ms fit in.
    while (waited.elapsed() < milliseconds * timingScale()) {
        if (contextSwitchesWhile(pid, [&] { settle(quietMilliseconds); }) == 0) return true;
    }
    return false;
}

void wanderPointer() {
    for (int step = 0; step < 40; ++step) {
        // x runs from 100 to 880 and y alternates between 500 and 600, so each step is a real
        // move.
        movePointer(100 + step * 20, 500 + (step % 2) * 100);
        settle(50);
    }
}

long long contextSwitchesWhileIdle(int milliseconds) {
    const long long before = contextSwitches();
    QEventLoop loop;
    // One timer and a blocked loop let the thread sleep to the end; a wait that polls would add
    // switches of its own.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return contextSwitches() - before;
}

QRect windowGeometry(const QString& id) {
    QRect frame;
    for (const QString& line : run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
        const QStringList pair = line.split('=');
        if (pair.size() != 2) continue;
        const int value = pair[1].toInt();
        // The move calls keep the size and the set calls keep the top-left corner, so the lines
        // may come in any order. Other keys are passed over, and without output the frame stays
        // empty.
        if (pair[0] == "X") frame.moveLeft(value);
        if (pair[0] == "Y") frame.moveTop(value);
        if (pair[0] == "WIDTH") frame.setWidth(value);
        if (pair[0] == "HEIGHT") frame.setHeight(value);
    }
    return frame;
}

std::optional<QRect> shownWindow(const QString& title) {
    const QString id = run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}).trimmed();
    // xdotool prints one id a line, so a line break left after trimming means several windows. The
    // title goes into a regular expression, where characters such as a dot or a bracket have their
    // special meaning.
    if (id.isEmpty() || id.contains('\n')) return std::nullopt;
    return windowGeometry(id);
}

std::optional<QRect> trayIcon() {
    const QStringList ids =
        run("xdotool", {"search", "--class", "pelmlight"}).split('\n', Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        if (run("xdotool", {"getwindowname", id}).trimmed() != QStringLiteral("Pelmlight")) continue;
        const QRect frame = windowGeometry(id);
        // Other windows can share the icon's class and name, so size and place decide: 12 to 64
        // pixels wide and starting in the top 60 rows. The panel therefore has to be at the top of
        // the screen.
        if (frame.width() >= 12 && frame.width() <= 64 && frame.top() < 60) return frame;
    }
    return std::nullopt;
}

QImage screenshot() {
    QTemporaryDir folder;
    const QString path = folder.filePath("screen.png");
    runOn(qEnvironmentVariable("INPUT_DISPLAY"), QStringLiteral("import"), {"-window", "root", path});
    // The picture is in memory before the folder and its file go at the return. One fixed pixel
    // format keeps colours comparable between screenshots.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QString pictureFile(const QString& path, QColor colour) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path));
    return path;
}

void keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("PELM_SCREENSHOTS");
    if (!folder.isEmpty()) image.save(folder + "/" + name + ".png");
}

QString activeWindow() {
    // xprop prints the property's name and type first and the window's id after a '#'.
    return run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).section('#', 1).trimmed();
}

bool hasKeyboard(const QString& title) {
    return run("xdotool", {"getwindowfocus", "getwindowname"}).trimmed() == title;
}

bool alertShownAndClosed(const QString& picture) {
    const auto alert = [] {
        return run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight$"})
            .trimmed()
            .section('\n', 0, 0);
    };
    if (!waitUntil([&] { return !alert().isEmpty(); }, 5000)) return false;
    settle(300);
    keep(screenshot(), picture);
    // The key goes to whichever window has the keyboard, so the alert is activated first.
    run("xdotool", {"windowactivate", alert()});
    settle(300);
    run("xdotool", {"key", "--clearmodifiers", "Escape"});
    return waitUntil([&] { return alert().isEmpty(); }, 3000);
}

OtherWindow::OtherWindow(int x, int y, int width, int height) {
    static int made = 0;
    // xev names no process on its window: each one is found by a name of its own.
    const QString name = QString("other-window-%1").arg(++made);
    // The redirection takes effect only if set before the start. presses() reads this log afresh
    // on each call.
    process_.setStandardOutputFile(folder_.filePath("events"));
    process_.start("xev", {"-name", name, "-geometry",
                           QString("%1x%2+%3+%4").arg(width).arg(height).arg(x).arg(y), "-event", "button"});
    // With --sync xdotool waits for the window to appear, as xev has only just been started.
    id_ = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + name + "$"})
              .section('\n', 0, 0)
              .trimmed();
    EXPECT_FALSE(id_.isEmpty());
    // Once the window manager has framed and placed it.
    waitUntil([&] { return run("xwininfo", {"-id", id_}).contains("IsViewable"); });
    settle(200);
}

OtherWindow::~OtherWindow() {
    // xev doesn't end by itself. Waiting for it here means that the folder with its log is removed
    // after the writer has gone.
    process_.kill();
    process_.waitForFinished(2000);
}

int OtherWindow::pid() const {
    return static_cast<int>(process_.processId());
}

int OtherWindow::presses() {
    QFile f(folder_.filePath("events"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(f.readAll().count("ButtonPress event"));
}

}  // namespace desktop
