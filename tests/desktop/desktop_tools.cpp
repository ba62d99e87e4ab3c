#include "desktop_tools.h"

<<<<<<< HEAD
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>

namespace desktop {

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
=======
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdlib>

Ran runProgram(const QString& program, const QStringList& arguments, int milliseconds,
               const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForStarted(5000)) return ran;
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished(2000);
        return ran;
    }
    ran.status = process.exitCode();
    ran.output = QString::fromUtf8(process.readAllStandardOutput());
    ran.errors = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

Ran systemBusCall(const QString& destination, const QString& object, const QString& method,
                  const QStringList& arguments) {
    return runProgram(QStringLiteral("gdbus"),
                      QStringList{QStringLiteral("call"), QStringLiteral("--system"), QStringLiteral("-d"),
                                  destination, QStringLiteral("-o"), object, QStringLiteral("-m"), method} +
                          arguments);
}

bool waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
>>>>>>> services-a
    }
    return true;
}

<<<<<<< HEAD
void settle(int milliseconds) {
    waitUntil([] { return false; }, milliseconds);
}

QString run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    QElapsedTimer timer;
    timer.start();
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, 10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void movePointer(int x, int y) {
    // Not xdotool's own waiting: it waits forever for a move to where the pointer already is.
    run("xdotool", {"mousemove", QString::number(x), QString::number(y)});
    EXPECT_TRUE(waitUntil([&] { return QCursor::pos() == QPoint(x, y); })) << x << ", " << y;
}

QImage screenshot() {
    QTemporaryDir folder;
    const QString path = folder.filePath("screen.png");
    run("import", {"-window", "root", path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("PELM_SCREENSHOTS");
    if (!folder.isEmpty()) image.save(folder + "/" + name + ".png");
}

QString activeWindow() {
    return run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).section('#', 1).trimmed();
}

OtherWindow::OtherWindow(int x, int y, int width, int height) {
    static int made = 0;
    // xev names no process on its window: each one is found by a name of its own.
    const QString name = QString("other-window-%1").arg(++made);
    process_.setStandardOutputFile(folder_.filePath("events"));
    process_.start("xev", {"-name", name, "-geometry",
                           QString("%1x%2+%3+%4").arg(width).arg(height).arg(x).arg(y), "-event", "button"});
    id_ = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + name + "$"})
              .section('\n', 0, 0)
              .trimmed();
    EXPECT_FALSE(id_.isEmpty());
    // Once the window manager has framed and placed it.
    waitUntil([&] { return run("xwininfo", {"-id", id_}).contains("IsViewable"); });
    settle(200);
}

OtherWindow::~OtherWindow() {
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
=======
void spin(int milliseconds) {
    waitFor([] { return false; }, milliseconds);
}

qint64 busNameOwnerProcess(const QString& name, bool systemBus) {
    const Ran ran = runProgram(
        QStringLiteral("gdbus"),
        {QStringLiteral("call"), systemBus ? QStringLiteral("--system") : QStringLiteral("--session"),
         QStringLiteral("-d"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("-o"),
         QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("-m"),
         QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"), name});
    const auto match = QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(ran.output);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

int screenSaverState() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return -1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* reply =
        xcb_screensaver_query_info_reply(connection, xcb_screensaver_query_info(connection, root), nullptr);
    const int state = reply ? reply->state : -1;
    std::free(reply);
    xcb_disconnect(connection);
    return state;
}
>>>>>>> services-a
