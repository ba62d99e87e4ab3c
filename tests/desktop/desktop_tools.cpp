#include "desktop_tools.h"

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
    }
    return true;
}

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
