/*
 * Reads Plasma's colour scheme from the kdeglobals file and switches it by running a command line
 * tool. Changes on disk come through the file watcher to reread and modeSeen, which has report run
 * on the main thread. In the other direction, write remembers the present scheme under its mode,
 * picks the one to use for the wanted mode, and lets apply run the tool and read the file again to
 * confirm. open must have found the tool first, or write and ask refuse.
 */
#include "platform/linux/plasma_color_scheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/main_thread.h"

namespace pelm::linux_desktop {

PlasmaColorScheme::PlasmaColorScheme(QString configFolder, QString tool, UserDefaults& memory)
    : folder_(std::move(configFolder)),
      tool_(std::move(tool)),
      choices_(memory, QStringLiteral("PlasmaColorSchemes")) {
    // The file is replaced whole on every change, so the folder is watched too.
    watcher_.addPath(folder_);
    if (QFile::exists(globalsPath())) watcher_.addPath(globalsPath());
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { reread(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { reread(); });
    // Both start from the file as it is, so the first reread reports nothing unless the mode has
    // changed.
    dark_ = isDark(readGlobals());
    reported_ = dark_;
}

QString PlasmaColorScheme::globalsPath() const {
    return folder_ + QStringLiteral("/kdeglobals");
}

QString PlasmaColorScheme::toolPath() const {
    return QStandardPaths::findExecutable(tool_);
}

// Walks the lines and keeps the current group, since the same key can occur in several. A later
// value replaces an earlier one, while a lock once seen stays.
PlasmaColorScheme::Globals PlasmaColorScheme::parseGlobals(const QByteArray& text) {
    Globals globals;
    QString group;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // "[$i]" before any group locks the whole file.
        if (group.isEmpty() && line == QStringLiteral("[$i]")) {
            globals.locked = true;
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const bool lockedGroup = line.endsWith(QStringLiteral("[$i]"));
            // Cuts the line after the first bracket, so "[General][$i]" is compared as
            // "[General]". Only a lock on that group counts, as it holds the scheme's key.
            group = line.left(line.indexOf(QLatin1Char(']')) + 1);
            if (lockedGroup && group == QStringLiteral("[General]")) globals.locked = true;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // "ColorScheme[$i]" is the locked key; Plasma writes "ColorSchemeHash" beside it, which is no scheme.
        const bool schemeKey =
            key == QStringLiteral("ColorScheme") || key.startsWith(QStringLiteral("ColorScheme["));
        if (group == QStringLiteral("[General]") && schemeKey) {
            if (key.contains(QStringLiteral("[$i]"))) globals.locked = true;
            globals.scheme = value;
        } else if (group == QStringLiteral("[Colors:Window]") && key == QStringLiteral("BackgroundNormal")) {
            const QStringList parts = value.split(QLatin1Char(','));
            // Parts after the third are ignored. A value with fewer parts, or with one that is no
            // number, leaves the lightness unset.
            if (parts.size() >= 3) {
                bool ok[3];
                const double r = parts[0].toDouble(&ok[0]), g = parts[1].toDouble(&ok[1]),
                             b = parts[2].toDouble(&ok[2]);
                // Weighs the channels as in relative luminance, but without undoing gamma.
                // "35,38,41" gives (7.44 + 27.18 + 2.96) / 255, about 0.15, which isDark takes as
                // dark.
                if (ok[0] && ok[1] && ok[2])
                    globals.windowLightness = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
            }
        }
    }
    return globals;
}

bool PlasmaColorScheme::isDark(const Globals& globals) {
    // The window's real colour outranks the name, so a dark scheme without "dark" in its name is
    // still recognised. Exactly 0.5 is light, and so is a file with neither colour nor scheme.
    if (globals.windowLightness) return *globals.windowLightness < 0.5;
    return globals.scheme && globals.scheme->contains(QStringLiteral("dark"), Qt::CaseInsensitive);
}

PlasmaColorScheme::Globals PlasmaColorScheme::readGlobals() const {
    QFile file(globalsPath());
    // A file that can't be opened reads as empty Globals, which isDark takes as light.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parseGlobals(file.readAll());
}

void PlasmaColorScheme::reread() {
    // The watcher drops a path when its file is removed or replaced, so it is added again once the
    // file is back.
    if (QFile::exists(globalsPath()) && !watcher_.files().contains(globalsPath()))
        watcher_.addPath(globalsPath());
    modeSeen(isDark(readGlobals()));
}

void PlasmaColorScheme::modeSeen(bool dark) {
    dark_ = dark;
    if (isMainThread()) return report();
    // After construction reported_ is touched only in report, which this keeps on the main thread.
    onMainThread(this, [this] { report(); });
}

void PlasmaColorScheme::report() {
    // The mode as it is by now, so that a report from the switch's thread never brings back an older one.
    const bool now = dark_;
    // Several queued reports of one switch collapse into a single callback, and a mode that went
    // back in the meantime gives none.
    if (now == reported_) return;
    reported_ = now;
    if (onChange) onChange(now);
}

bool PlasmaColorScheme::exists() const {
    return !toolPath().isEmpty();
}

ColorSchemeStore::Access PlasmaColorScheme::access() const {
    if (!open_) return Access::notOpen;
    const QFileInfo file(globalsPath());
    // Without the file yet, the folder must be writable, since the file has to be created there.
    const bool writable = file.exists() ? file.isWritable() : QFileInfo(folder_).isWritable();
    if (!writable || readGlobals().locked) return Access::notPermitted;
    return Access::allowed;
}

void PlasmaColorScheme::open(std::function<void(bool opened)> opened) {
    open_ = exists();
    opened(open_);
}

ColorSchemeStore::Outcome PlasmaColorScheme::write(bool dark, double limitSeconds) {
    if (!open_) return {Result::notOpen, QStringLiteral("Plasma's %1 was not found.").arg(tool_)};
    if (access() == Access::notPermitted)
        return {Result::notPermitted, QStringLiteral("Plasma's colour scheme is locked.")};
    // Plasma drops the key when the scheme is its default, which is the light one.
    const Globals before = readGlobals();
    // Must come before apply, which overwrites the scheme. Going dark from a light scheme "Mine"
    // stores it under "light", and the next switch to light finds it there.
    choices_.remember(isDark(before), before.scheme.value_or(QString::fromLatin1(lightScheme)));
    const QString fallback = QString::fromLatin1(dark ? darkScheme : lightScheme);
    const QString wanted = choices_.recall(dark).value_or(fallback);
    // A retry with the fallback gets the full limit again, so a write can take about twice
    // limitSeconds.
    Outcome outcome = apply(wanted, limitSeconds);
    // A scheme the user has since removed: Breeze's stands in.
    if (outcome.result == Result::notKept && wanted != fallback) outcome = apply(fallback, limitSeconds);
    return outcome;
}

ColorSchemeStore::Outcome PlasmaColorScheme::apply(const QString& scheme, double limitSeconds) {
    QProcess tool;
    // Brings error output into readAll as well, for the message at the end.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(toolPath(), {scheme});
    if (!tool.waitForStarted(3000)) {
        // Later writes are refused until open finds the tool again.
        open_ = false;
        return {Result::notOpen, QStringLiteral("Plasma's %1 could not be started.").arg(tool_)};
    }
    // The limit is in seconds, so 1.5 waits 1500 ms; a negative one counts as 0. The calling
    // thread is blocked for that time.
    if (!tool.waitForFinished(static_cast<int>(std::max(0.0, limitSeconds) * 1000))) {
        tool.kill();
        // Gives the killed process a moment to end before its QProcess is destroyed.
        tool.waitForFinished(1000);
        return {Result::connectionLost, QStringLiteral("Plasma's %1 did not finish in time.").arg(tool_)};
    }
    // The file decides, not the tool's exit code. A missing key counts as the light default, so a
    // switch to that scheme is confirmed even when Plasma drops the key.
    const Globals now = readGlobals();
    if (now.scheme.value_or(QString::fromLatin1(lightScheme)) == scheme) {
        // The mode as the confirmed scheme shows it, before the folder's watcher reports the file: the
        // switch's completion reads it.
        modeSeen(isDark(now));
        return {};
    }
    const QString said = QString::fromUtf8(tool.readAll()).trimmed();
    return {Result::notKept,
            said.isEmpty() ? QStringLiteral("Plasma did not take the colour scheme %1.").arg(scheme) : said};
}

// Only looks at the file system and does not run the tool, so the time limit has no part in it.
bool PlasmaColorScheme::ask(double) {
    // A fresh profile has no kdeglobals yet: Plasma then shows its defaults, which is an answer too.
    const QFileInfo globals(globalsPath());
    return open_ && (globals.exists() ? globals.isReadable() : QFileInfo(folder_).isDir());
}

}  // namespace pelm::linux_desktop
