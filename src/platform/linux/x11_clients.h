#pragma once

// What the window manager says of the other programs' windows, kept up to date from property and
// structure events on the root and on each client.

#include <xcb/xcb.h>

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/window_list.h"
#include "platform/work_area.h"

namespace pelm::linux_desktop {

class X11Connection;

struct ClientRecord {
    ClientWindow window;               // its frame left to the caller, who knows the screens' scales
    QRect frame;                       // display pixels
    std::vector<std::uint32_t> strut;  // the partial strut's twelve numbers, or the plain strut's four
};

class X11Clients {
  public:
    enum Change : std::uint32_t {
        windowsChanged = 1,  // clients came or went
        stackingChanged = 2,
        activeChanged = 4,
        workspaceChanged = 8,
        statesChanged = 16,  // full screen, minimised, kind, workspace of a window
        framesChanged = 32,
        strutsChanged = 64,
        workAreaChanged = 128,  // the window manager's own work area
    };

    // Null without a display.
    static X11Clients* shared();

    // Lowest first.
    const std::vector<xcb_window_t>& stacking() const { return stacking_; }
    const ClientRecord* record(xcb_window_t id) const;
    xcb_window_t activeWindow() const { return active_; }
    int currentWorkspace() const { return workspace_; }
    // The window manager's work area on the current workspace, when it gives one.
    std::optional<QRect> managerWorkArea() const { return workArea_; }
    // Whether a window manager keeps a client list at all.
    bool listKept() const { return listKept_; }

    std::vector<Strut> struts() const;

    int subscribe(std::function<void(std::uint32_t changes)> changed);
    void unsubscribe(int id);

  private:
    explicit X11Clients(X11Connection& connection);
    void handle(const xcb_generic_event_t& event);
    void afterEvents();
    void readList();
    void readActive();
    void readWorkspace();
    void readWorkArea();
    void readClient(ClientRecord& client, xcb_atom_t property);
    void readFrames();

    X11Connection& x_;
    std::vector<xcb_window_t> stacking_;
    std::map<xcb_window_t, ClientRecord> clients_;
    xcb_window_t active_ = 0;
    int workspace_ = 0;
    std::optional<QRect> workArea_;
    bool listKept_ = false;
    bool framesStale_ = false;
    std::uint32_t pending_ = 0;
    std::map<int, std::function<void(std::uint32_t)>> subscribers_;
    int nextId_ = 1;
};

}  // namespace pelm::linux_desktop
