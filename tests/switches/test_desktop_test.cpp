// The test desktop's own end: whatever ran inside it goes with it, what was started detached too, and
// also when the desktop itself is killed before its end.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace {

// The processes whose environment holds this entry.
QStringList processesWith(const QByteArray& entry) {
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0) continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry)) found << pid;
    }
    return found;
}

bool within(int milliseconds, const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace

TEST(TestDesktop, LeavesNoProcessNorFolderEvenDetachedOrWhenKilled) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the desktop killed" : "the desktop at its end");
        QTemporaryDir folder;
        const QString told = folder.filePath(QStringLiteral("desktop")),
                      go = folder.filePath(QStringLiteral("go"));
        // A process started detached, as a window manager starts its start-up program, out of the
        // desktop's process groups; the command ends when told to.
        const QString script = "setsid sleep 600 < /dev/null > /dev/null 2>&1 & echo \"$DESKTOP_DIR\" > '" +
                               told + "'; until [ -e '" + go + "' ]; do sleep 0.05; done";
        QProcess desktop;
        desktop.start(QStringLiteral(PELM_SOURCE_DIR "/scripts/desktop"),
                      {QStringLiteral("sh"), "-c", script});
        ASSERT_TRUE(within(60000, [&] { return QFileInfo(told).size() > 0; }));
        QFile file(told);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray dir = file.readAll().trimmed();
        const QByteArray entry = "DESKTOP_DIR=" + dir;
        ASSERT_FALSE(processesWith(entry).isEmpty());
        QFile goAhead(go);
        if (killed)
            ::kill(static_cast<pid_t>(desktop.processId()), SIGKILL);
        else
            ASSERT_TRUE(goAhead.open(QIODevice::WriteOnly));
        ASSERT_TRUE(desktop.waitForFinished(60000));
        EXPECT_TRUE(within(30000, [&] { return processesWith(entry).isEmpty(); }))
            << processesWith(entry).join(u' ').toStdString();
        EXPECT_TRUE(within(30000, [&] { return !QFileInfo::exists(QString::fromLocal8Bit(dir)); }))
            << dir.data();
    }
}
