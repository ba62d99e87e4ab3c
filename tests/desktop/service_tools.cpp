/*
 * Asks and prepares the desktop mostly through its own command-line tools, each run as a child
 * process with a time limit. The one-shot calls go through runProgram(), while SettingMonitor
 * keeps its tool running and collects what it prints; the screen saver is asked over a separate X
 * connection. Failures come back as plain values (a status of -1, an owner of 0, an empty file
 * name), so callers must check for these.
 */
#include "service_tools.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdlib>

#include "outside.h"

// A program that does not start or is killed for running too long leaves status at -1 and both
// texts empty, even if it had printed something. The caller's event loop stands still during the
// waits.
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
    return outside::waitFor(done, milliseconds);
}

void spin(int milliseconds) {
    // The condition never holds, so the whole time is spent running the event loop.
    waitFor([] { return false; }, milliseconds);
}

qint64 busNameOwnerProcess(const QString& name, bool systemBus) {
    const Ran ran = runProgram(
        QStringLiteral("gdbus"),
        {QStringLiteral("call"), systemBus ? QStringLiteral("--system") : QStringLiteral("--session"),
         QStringLiteral("-d"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("-o"),
         QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("-m"),
         QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"), name});
    // gdbus answers in the form "(uint32 1234,)", which gives 1234. A failed call prints no such
    // text, so the result is 0.
    const auto match = QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(ran.output);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

int screenSaverState() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect gives an object even when it fails, and that one has to be released too.
        xcb_disconnect(connection);
        return -1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* reply =
        xcb_screensaver_query_info_reply(connection, xcb_screensaver_query_info(connection, root), nullptr);
    // There is no reply when the server lacks the extension; free() below accepts the null.
    const int state = reply ? reply->state : -1;
    std::free(reply);
    xcb_disconnect(connection);
    return state;
}

QString lockedDconfProfile(const QString& folder, const QString& path, const QString& value) {
    const QString keyfiles = folder + "/keyfile.d";
    QDir().mkpath(keyfiles + "/locks");
    // For "/org/gnome/x/key" the last slash is at 12, so the group becomes "org/gnome/x" and the
    // key "key": keyfile groups have no slash at either end.
    const qsizetype slash = path.lastIndexOf('/');
    QFile values(keyfiles + "/00-locked");
    if (!values.open(QIODevice::WriteOnly)) return {};
    values.write(("[" + path.mid(1, slash - 1) + "]\n" + path.mid(slash + 1) + "=" + value + "\n").toUtf8());
    // Closing writes the buffered text out, which must happen before dconf reads the folder.
    values.close();
    QFile locks(keyfiles + "/locks/locked");
    if (!locks.open(QIODevice::WriteOnly)) return {};
    locks.write((path + "\n").toUtf8());
    locks.close();
    const QString database = folder + "/locked";
    if (runProgram("dconf", {"compile", database, keyfiles}).status != 0) return {};
    QFile profile(folder + "/profile");
    if (!profile.open(QIODevice::WriteOnly)) return {};
    // The first line is the database that takes writes; the locks in the one below it override
    // whatever the user's holds.
    profile.write("user-db:user\nfile-db:" + database.toUtf8() + "\n");
    return profile.fileName();
}

SettingMonitor::SettingMonitor(const QString& schema, const QString& key) {
    // Line by line: the tool buffers what it prints into a pipe.
    process_.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("gsettings"),
                                              QStringLiteral("monitor"), schema, key});
    process_.waitForStarted(5000);
}

SettingMonitor::~SettingMonitor() {
    // stdbuf replaces itself with gsettings, so this ends the monitor itself.
    process_.kill();
    process_.waitForFinished(2000);
}

bool SettingMonitor::saw(const QString& value) {
    seen_ += QString::fromUtf8(process_.readAllStandardOutput());
    const qsizetype at = seen_.indexOf(value);
    if (at < 0) return false;
    // Everything up to the match is dropped, earlier values included: after 'a' then 'b' was
    // printed, asking for 'b' first makes a later question about 'a' fail. Ask in the order the
    // changes happen. A miss keeps the text, so a value that arrives in pieces is found on a later
    // call.
    seen_ = seen_.mid(at + value.size());
    return true;
}
