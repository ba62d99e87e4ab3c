/*
 * Records events in memory with their times and writes the recent ones to a text file on request.
 * `setReason` leaves a cause that the next `bulbChanged` puts into its entry and uses up. Old
 * events are removed only now and then, so `pullLogText` applies the same age limit again while
 * reading, and what it prints does not depend on when the last removal took place.
 */
#include "store/event_log.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>

#include "platform/arguments.h"
#include "platform/atomic_file.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/system_log.h"

namespace pelm {
namespace {

// Negative when `later` is really the earlier one, as after the clock was set back; such an event
// counts as recent.
double secondsBetween(const QDateTime& earlier, const QDateTime& later) {
    return static_cast<double>(earlier.msecsTo(later)) / 1000.0;
}

}  // namespace

EventLog& EventLog::shared() {
    static EventLog log;
    return log;
}

void EventLog::add(const QString& kind, const QString& text) {
    Clock& clock = Clock::shared();
    const QDateTime now = clock.now();
    events_.push_back({now, kind, text});

    // The argument is looked up at the first event and the answer kept for the following ones.
    if (!echo_) echo_ = Arguments(Arguments::process()).has(u"--log-events");
    if (*echo_) {
        // Times count from the first echoed event, which therefore prints a `t` of about 0.
        if (!echoStart_) echoStart_ = clock.uptime();
        const double t = std::max(0.0, clock.uptime() - *echoStart_);
        // QString::number keeps the point in every locale.
        printLine(QStringLiteral("Pelmlight event: t=%1 %2 %3").arg(QString::number(t, 'f', 3), kind, text));
    }

    // Events are appended in order, so the front is the oldest and shows whether a scan is
    // worthwhile. The size is tested first, which limits the check to counts such as 64 and 128.
    if (events_.size() % 64 == 0 && secondsBetween(events_.front().time, now) > keptSeconds) {
        std::erase_if(events_, [&](const Event& e) { return secondsBetween(e.time, now) > keptSeconds; });
    }
}

void EventLog::setReason(const QString& reason) {
    reason_ = reason;
    reasonSetAt_ = Clock::shared().now();
}

void EventLog::clearReason() {
    reason_.reset();
    reasonSetAt_.reset();
}

void EventLog::bulbChanged(bool lit) {
    QString cause = QStringLiteral("other");
    // A reason holds for less than 1.5 seconds: set at 10.0, it explains a change at 11.4, while
    // one at 11.5 is logged as "other".
    if (reason_ && reasonSetAt_ && secondsBetween(*reasonSetAt_, Clock::shared().now()) < 1.5)
        cause = *reason_;
    add(QStringLiteral("bulb"),
        QStringLiteral("%1 (%2)").arg(lit ? QStringLiteral("lit") : QStringLiteral("dark"), cause));
    // Cleared even when it was too old to be used, so one reason never explains two changes.
    clearReason();
}

QString EventLog::pullLogText(const QStringList& statusLines) const {
    const QDateTime now = Clock::shared().now();
    QStringList lines;
    lines << QStringLiteral("Pelmlight pull log, ") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    lines << QStringLiteral("Version %1, %2")
                 .arg(Bundle::main().shortVersion().value_or(QStringLiteral("?")),
                      QSysInfo::prettyProductName());
    lines << QString();
    lines << statusLines;
    lines << QString() << QStringLiteral("Last 10 minutes (oldest first):");
    for (const auto& e : events_) {
        if (secondsBetween(e.time, now) > keptSeconds) continue;
        // Cut and padded to eight characters so that the texts line up: "bulb" gets four spaces.
        const QString kind = e.kind.left(8).leftJustified(8, u' ');
        lines << e.time.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("  ") + kind + u' ' +
                     e.text;
    }
    return lines.join(u'\n') + u'\n';
}

std::optional<QString> EventLog::writePullLog(const QStringList& statusLines,
                                              const std::optional<QString>& folder) const {
    const QString name = QStringLiteral("Pelmlight pull log ") +
                         Clock::shared().now().toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss")) +
                         QStringLiteral(".txt");
    const QByteArray text = pullLogText(statusLines).toUtf8();
    const auto writeInto = [&](const QString& where) -> std::optional<QString> {
        const QString path = QDir(where).absoluteFilePath(name);
        // A true result means the write failed. The lambda returns the path on success and nothing
        // on failure.
        if (writeFileAtomically(path, text)) return std::nullopt;
        return path;
    };
    // A folder given by the caller is the only one tried; the fallback to the home folder belongs
    // to the desktop case.
    if (folder) return writeInto(*folder);
    // Many homes here have no desktop folder: it is made where the desktop's user folders name it, and
    // the home folder takes the file when that cannot be.
    const QString desktop = desktopFolder();
    if (!desktop.isEmpty() && QDir().mkpath(desktop)) {
        if (auto path = writeInto(desktop)) return path;
    }
    return writeInto(QDir::homePath());
}

QString EventLog::desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

}  // namespace pelm
