/*
 * Reads a process's start time and program name from the text files and links under /proc. The
 * start time there is counted in clock ticks since boot, so it is joined with the boot time from
 * /proc/stat. Failed reads come out as an empty value, as a process may end between two reads.
 */
#include "platform/linux/process_info.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace pelm::linux_desktop {
namespace {

// A file that cannot be opened looks the same as an empty one, and anything past 65536 bytes is
// cut off.
QByteArray readSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(65536);
}

std::optional<qint64> bootTime() {
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/stat"));
    for (const QByteArray& line : stat.split('\n')) {
        if (line.startsWith("btime ")) {
            bool ok = false;
            // For "btime 1700000000", mid(6) leaves the number, in whole seconds since 1970.
            const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
            if (ok) return seconds;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QDateTime> processStartTime(std::int64_t pid) {
    if (pid <= 0) return std::nullopt;
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The command name may hold spaces and parentheses; the fields follow its last ')'.
    const auto close = stat.lastIndexOf(')');
    if (close < 0) return std::nullopt;
    // Skips the parenthesis and the space after it, so fields[0] is the state letter, field 3.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Field 22 of the file is the start time; fields here begin at field 3.
    constexpr int startField = 22 - 3;
    if (fields.size() <= startField) return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields[startField].toLongLong(&ok);
    const long perSecond = sysconf(_SC_CLK_TCK);
    const auto boot = bootTime();
    if (!ok || perSecond <= 0 || !boot) return std::nullopt;
    // Multiplying before dividing keeps the parts of a second: 12345 ticks at 100 per second give
    // 123450 ms, not 123000. The boot time has whole seconds only, so the sum is no finer than
    // that.
    const qint64 ms = *boot * 1000 + ticks * 1000 / perSecond;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QString processExecutableName(std::int64_t pid) {
    if (pid <= 0) return {};
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // The link cannot be read for many processes of other users; the command line then serves
    // instead.
    if (!exe.isEmpty()) return QFileInfo(exe).fileName();
    const QByteArray cmdline = readSmallFile(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // The arguments are separated by zero bytes, so the first one ends at the first zero. A kernel
    // thread has neither link nor command line, and its name comes out empty.
    const QByteArray first = cmdline.left(cmdline.indexOf('\0'));
    return QFileInfo(QString::fromLocal8Bit(first)).fileName();
}

}  // namespace pelm::linux_desktop
