#pragma once

// The workspace: the applications that open a kind of address, the programs running on the desktop (from
// its window list), which one is in front, and opening addresses, files and applications.
//
// Addresses and paths are handed over as single arguments, never through a shell. Opening runs off the
// main thread; the answer comes back on it.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pelm {

struct AppInfo {
    QString id;              // the launcher's id: "firefox-esr.desktop"
    QString name;            // "Firefox ESR"
    QString executable;      // "firefox-esr" (the first word of its command)
    QString startupWMClass;  // the window class its launcher names; may be empty
};

struct RunningApp {
    QString appId;  // the launcher it was matched to; empty when none matched
    QString name;   // the launcher's name, else the window's class
    std::uint32_t window = 0;
    std::int64_t pid = 0;  // 0 when the window names no process
    QString wmInstance;
    QString wmClass;
    std::optional<QDateTime> launched;
    // A normal application window on the taskbar (the Mac's "regular" policy): not a dock, panel,
    // utility window or one that asks to stay off the taskbar.
    bool regular = true;
};

class Workspace {
  public:
    using Done = std::function<void(std::optional<QString> error)>;

    virtual ~Workspace() = default;

    static Workspace& shared();
    static void install(Workspace* workspace);

    // The applications that can open addresses of the scheme ("https"), asked anew each time.
    virtual std::vector<AppInfo> handlersForScheme(const QString& scheme) const = 0;
    // The running programs, one per top-level window, in the window list's order.
    virtual std::vector<RunningApp> runningApplications() const = 0;
    // The program of the active window.
    virtual std::optional<RunningApp> frontmost() const = 0;

    // Opens the address in that application; with `activate`, its window comes to the front.
    virtual void openWith(const QString& appId, const QString& address, bool activate, Done done) = 0;
    // Opens an address, or a file or folder given as a path, with the desktop's default handler; an
    // application's launcher file starts that application.
    virtual void openDefault(const QString& addressOrPath, Done done) = 0;

    // Called on the main thread whenever another window becomes active.
    std::function<void(const RunningApp&)> onActivated;
};

}  // namespace pelm
