#pragma once

// The other programs' windows as the window manager lists them: their stacking, which one is active,
// which are full screen, and the workspace in sight. Everything comes from the desktop's own events; nothing
// is polled.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace pelm {

enum class WindowKind { normal, dialog, utility, dock, desktop, other };

struct ClientWindow {
    std::uint32_t id = 0;
    int pid = 0;  // 0 when the window does not say
    // WM_CLASS: the instance name and the class name of the program.
    QString instanceName;
    QString className;
    WindowKind kind = WindowKind::normal;
    Rect frame;  // our points
    bool fullScreen = false;
    bool minimised = false;
    // A dialog or the like that belongs to another window.
    bool transient = false;
    // -1 on every workspace.
    int workspace = 0;
};

// Whether a full-screen window stands in front on `screen`, with `windows` in stacking order, the lowest
// first. The frontmost ordinary window of another program that shows on the workspace and overlaps the
// screen decides: it is in front when the window manager holds it full screen. (A window merely sized to
// the screen is not one: on a desktop without panels every maximised window would be.) Panels, the
// desktop, minimised windows and windows that belong to another window do not decide.
bool fullScreenWindowInFront(const std::vector<ClientWindow>& windows, const Rect& screen, int ownPid,
                             int workspace);

class WindowList {
  public:
    // The desktop's window list; without a window manager that keeps one, a list that stays empty.
    static std::unique_ptr<WindowList> make();

    virtual ~WindowList() = default;

    // Lowest first.
    virtual std::vector<ClientWindow> windows() const = 0;
    virtual std::optional<ClientWindow> activeWindow() const = 0;
    virtual int currentWorkspace() const = 0;

    // On the primary screen, which holds the light.
    virtual bool fullScreenInFront() const = 0;
    // The desktop is in sight unless a full-screen window is in front.
    bool desktopInSight() const { return !fullScreenInFront(); }

    std::function<void(bool inFront)> onFullScreenChange;
    // Another program became the active one.
    std::function<void()> onActiveChange;
    std::function<void(int workspace)> onWorkspaceChange;
    // Windows came or went.
    std::function<void()> onWindowsChange;
};

}  // namespace pelm
