#pragma once

// What the desktop was doing at a music pull, for the pull log: the program in front, the screen lock,
// full screen, workspace changes, which browsers and players run or are hidden, and which programs send
// sound; its one-line text and what changed between two of them. The probes behind it degrade to plain
// values (none, unlocked, not full screen, no sound) instead of failing. Main thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/screens.h"
#include "platform/window_list.h"
#include "platform/workspace.h"

namespace pelm {

class MediaPlayers;
class SessionWatch;

// Where the snapshot and the music pull's guard look; all of it outlives them.
struct DesktopProbes {
    Workspace& workspace;
    WindowList& windows;
    SessionWatch& session;
    // The players, and the sound server's streams of the programs that play.
    MediaPlayers& players;
    // The screens as they are now (Screens::all on the desktop).
    std::function<std::vector<ScreenInfo>()> screens;
};

// The browsers and players whose state a snapshot reports, by their launcher ids.
const std::vector<QString>& watchedAppIDs();

struct PullSnapshot {
    QString front = QStringLiteral("none");
    bool locked = false;
    bool fullScreen = false;
    int spaceChanges = 0;
    QStringList hidden;  // each list sorted
    QStringList sound;
    QStringList open;

    static PullSnapshot capture(const DesktopProbes& probes, int spaceChanges);
    QString description() const;
    // What changed from the earlier snapshot to this one.
    QString changes(const PullSnapshot& earlier) const;
    friend bool operator==(const PullSnapshot&, const PullSnapshot&) = default;
};

// A process's name from /proc: the display name of the installed browser whose folder holds its
// executable (so a browser's helper process bears the browser's name), else the executable's name;
// "process " + pid when its executable cannot be read.
QString processName(std::int64_t pid, const std::vector<AppInfo>& launchers);
// The same for an executable's path.
QString processNameForPath(const QString& path, const std::vector<AppInfo>& launchers);
// The names of the programs that send sound now, sorted, each once.
QStringList appsPlayingSound(const MediaPlayers& players);
// Whether the front window of that process fills one of the screens (within a point each way).
bool frontWindowIsFullScreen(std::int64_t pid, const std::vector<ClientWindow>& windows,
                             const std::vector<ScreenInfo>& screens);

}  // namespace pelm
