/*
 * Records what the desktop looks like around a pull and puts it, or the difference between two
 * such records, into words for a log. Capturing combines the workspace, session, windows, screens
 * and media players lent by the caller. Names are cleaned, sorted and stripped of duplicates where
 * lists are compared, so that order alone does not read as a change. Process names come from the
 * executable's path, matched against launchers.
 */
#include "light/pull_snapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/media_players.h"
#include "platform/session_watch.h"
#include "store/event_log.h"

namespace pelm {
namespace {

// Empty names are dropped, and the fixed order lets two lists be compared with a plain `!=`.
QStringList sortedUnique(QStringList names) {
    names.removeAll(QString());
    names.sort();
    names.removeDuplicates();
    return names;
}

QString joinedOrNone(const QStringList& names) {
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// The folders that hold many programs' executables; a program's own folder is any other.
bool isSharedFolder(const QString& folder) {
    // Without this exclusion, a launcher whose command resolves into /usr/bin would claim every
    // program there.
    static const std::set<QString> shared{QStringLiteral("/usr/bin"),       QStringLiteral("/bin"),
                                          QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/sbin"),
                                          QStringLiteral("/usr/games"),     QStringLiteral("/snap/bin"),
                                          QStringLiteral("/usr/lib"),       QStringLiteral("/usr/libexec")};
    return shared.count(folder) > 0;
}

// Whether an executable's path lies inside the installed program of that launcher: in the folder its
// command resolves to, or in a folder named after its command ("/usr/lib/chromium/...").
bool belongsTo(const QString& path, const AppInfo& launcher) {
    // Without a command there is nothing to match, so such a launcher claims no path.
    if (launcher.executable.isEmpty()) return false;
    // Only folders are compared, not the file name: "/usr/lib/chromium/chrome" gives usr, lib and
    // chromium.
    const QStringList folders = QFileInfo(path).path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (folders.contains(launcher.executable)) return true;
    const QString found = QStandardPaths::findExecutable(launcher.executable);
    if (found.isEmpty()) return false;
    // Links are resolved first: if /usr/bin/foo points to /opt/foo/run, the folder is /opt/foo.
    // The slash added in the comparison below keeps /opt/foobar from matching it.
    const QString folder = QFileInfo(QFileInfo(found).canonicalFilePath()).path();
    return !isSharedFolder(folder) && path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

// Used only to test membership, so the order has no meaning. Programs not listed here appear in
// neither `open` nor `hidden`.
const std::vector<QString>& watchedAppIDs() {
    static const std::vector<QString> ids{QStringLiteral("org.gnome.Epiphany.desktop"),
                                          QStringLiteral("google-chrome.desktop"),
                                          QStringLiteral("chromium.desktop"),
                                          QStringLiteral("microsoft-edge.desktop"),
                                          QStringLiteral("brave-browser.desktop"),
                                          QStringLiteral("firefox-esr.desktop"),
                                          QStringLiteral("firefox.desktop"),
                                          QStringLiteral("org.mozilla.firefox.desktop"),
                                          QStringLiteral("org.gnome.Rhythmbox3.desktop"),
                                          QStringLiteral("spotify.desktop")};
    return ids;
}

PullSnapshot PullSnapshot::capture(const DesktopProbes& probes, int spaceChanges) {
    PullSnapshot snapshot;
    const auto front = probes.workspace.frontmost();
    if (front) {
        if (!front->name.isEmpty()) {
            snapshot.front = front->name;
        } else if (front->pid > 0) {
            // Only the programs that handle https are offered as launchers, so the process of any
            // other program gets its file name, or the WebKitGTK name.
            snapshot.front =
                processName(front->pid, probes.workspace.handlersForScheme(QStringLiteral("https")));
        }
    }
    snapshot.locked = !probes.session.active();
    // Fetched once, so that the full-screen test and the minimised test below judge the same list.
    const std::vector<ClientWindow> windows = probes.windows.windows();
    snapshot.fullScreen =
        front && front->pid > 0 &&
        frontWindowIsFullScreen(front->pid, windows, probes.screens ? probes.screens() : Screens::all());

    // One entry a window: an application is hidden when none of its windows is on the screen.
    const std::vector<QString>& watched = watchedAppIDs();
    std::map<QString, bool> shown;  // name: some window not minimised
    for (const RunningApp& app : probes.workspace.runningApplications()) {
        if (app.name.isEmpty() || std::find(watched.begin(), watched.end(), app.appId) == watched.end())
            continue;
        const auto window = std::find_if(windows.begin(), windows.end(),
                                         [&](const ClientWindow& w) { return w.id == app.window; });
        // A window missing from the list counts as not minimised, so its application is not
        // reported as hidden.
        const bool minimised = window != windows.end() && window->minimised;
        // A new name starts as false, and one window that is not minimised makes it true for good.
        // Two windows, one minimised, give true in either order.
        shown[app.name] = shown[app.name] || !minimised;
    }
    // The map runs in name order and holds each name once, so `open` and `hidden` come out sorted
    // and without duplicates.
    for (const auto& [name, onScreen] : shown) {
        snapshot.open << name;
        if (!onScreen) snapshot.hidden << name;
    }
    snapshot.sound = appsPlayingSound(probes.players);
    snapshot.spaceChanges = spaceChanges;
    return snapshot;
}

QString PullSnapshot::description() const {
    QString text = QStringLiteral("front app ") + front + QStringLiteral("; screen ") +
                   (locked ? QStringLiteral("locked") : QStringLiteral("unlocked"));
    if (fullScreen) text += QStringLiteral(", front window full screen");
    text += QStringLiteral("; workspace changes since launch ") + QString::number(spaceChanges);
    text += QStringLiteral("; open ") + joinedOrNone(open);
    if (!hidden.isEmpty()) text += QStringLiteral(" (hidden: ") + hidden.join(QStringLiteral(", ")) + ")";
    text += QStringLiteral("; sending sound: ") + joinedOrNone(sound);
    return text;
}

// Call it on the later snapshot with the earlier one as argument. `hidden` and `fullScreen` are
// not compared, so a change in those alone reads as "nothing changed".
QString PullSnapshot::changes(const PullSnapshot& earlier) const {
    QStringList parts;
    if (front != earlier.front) parts << QStringLiteral("front app ") + earlier.front + " -> " + front;
    if (sound != earlier.sound)
        parts << QStringLiteral("sending sound: ") + joinedOrNone(earlier.sound) + " -> " +
                     joinedOrNone(sound);
    // Used in both directions: now against earlier gives what opened, earlier against now gives
    // what quit. From {A, B} to {B, C}, C opened and A quit.
    const auto missingFrom = [](const QStringList& names, const QStringList& others) {
        QStringList missing;
        for (const QString& name : names) {
            if (!others.contains(name)) missing << name;
        }
        return sortedUnique(missing);
    };
    if (const QStringList opened = missingFrom(open, earlier.open); !opened.isEmpty())
        parts << QStringLiteral("opened ") + opened.join(QStringLiteral(", "));
    if (const QStringList quit = missingFrom(earlier.open, open); !quit.isEmpty())
        parts << QStringLiteral("quit ") + quit.join(QStringLiteral(", "));
    if (spaceChanges != earlier.spaceChanges) parts << QStringLiteral("workspace changed");
    if (locked != earlier.locked)
        parts << (locked ? QStringLiteral("screen locked") : QStringLiteral("screen unlocked"));
    if (parts.isEmpty())
        return QStringLiteral("nothing changed (sending sound: ") + joinedOrNone(sound) + ")";
    return parts.join(QStringLiteral("; "));
}

QString processNameForPath(const QString& path, const std::vector<AppInfo>& launchers) {
    // The web-content and media processes of WebKitGTK, which the programs that show web pages with it share.
    if (path.contains(QLatin1String("/webkit2gtk-")) || path.contains(QLatin1String("/webkitgtk-")))
        return QStringLiteral("WebKitGTK");
    // The first launcher that matches wins, so their order matters when several could claim the
    // path.
    for (const AppInfo& launcher : launchers) {
        if (!launcher.name.isEmpty() && belongsTo(path, launcher)) return launcher.name;
    }
    return QFileInfo(path).fileName();
}

QString processName(std::int64_t pid, const std::vector<AppInfo>& launchers) {
    QString unknown = QStringLiteral("process ") + QString::number(pid);
    if (pid <= 0) return unknown;
    // /proc/<pid>/exe is a link to the running program. It cannot be read once the process is gone
    // or when access is denied; the target is then empty and the numbered name is returned.
    const QString path = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (path.isEmpty()) return unknown;
    return processNameForPath(path, launchers);
}

QStringList appsPlayingSound(const MediaPlayers& players) {
    return sortedUnique(players.playingSound());
}

// Only sizes are compared, not positions. With no matching window, or no screens, the answer is
// false.
bool frontWindowIsFullScreen(std::int64_t pid, const std::vector<ClientWindow>& windows,
                             const std::vector<ScreenInfo>& screens) {
    // Searched from the end of the list; the first normal, unminimised window of the process
    // settles the answer, and its others are not looked at.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (window->pid != pid || window->kind != WindowKind::normal || window->minimised) continue;
        const Size size = window->frame.size;
        if (!std::isfinite(size.width) || !std::isfinite(size.height)) return false;
        return std::any_of(screens.begin(), screens.end(), [&](const ScreenInfo& screen) {
            // Both differences must be under one point: 1919.5 by 1080 fills a 1920 by 1080
            // screen, 1919 by 1080 does not.
            return std::abs(screen.frame.size.width - size.width) < 1 &&
                   std::abs(screen.frame.size.height - size.height) < 1;
        });
    }
    return false;
}

}  // namespace pelm
