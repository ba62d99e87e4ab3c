#pragma once

// The workspace on a Linux desktop: applications from gio's application info, running programs from the
// window manager's window list (_NET_CLIENT_LIST, _NET_WM_PID, WM_CLASS), the front one from
// _NET_ACTIVE_WINDOW, and opening through gio on a queue of its own.

#include <memory>

#include "platform/linux/x_client.h"
#include "platform/serial_queue.h"
#include "platform/workspace.h"

namespace pelm::linux_desktop {

class XWorkspace final : public QObject, public Workspace {
    Q_OBJECT
  public:
    // Without a display (`client` none) there is no window list: nothing runs and nothing is in front.
    explicit XWorkspace(XClient* client);
    ~XWorkspace() override;

    std::vector<AppInfo> handlersForScheme(const QString& scheme) const override;
    std::vector<RunningApp> runningApplications() const override;
    std::optional<RunningApp> frontmost() const override;
    void openWith(const QString& appId, const QString& address, bool activate, Done done) override;
    void openDefault(const QString& addressOrPath, Done done) override;

    RunningApp describe(xcb_window_t window) const;

  private:
    void handle(const xcb_generic_event_t& event);
    void activate(const QString& appId);
    std::optional<xcb_window_t> activeWindow() const;

    XClient* client_;
    int handler_ = 0;
    xcb_window_t lastActive_ = 0;
    std::shared_ptr<SerialQueue> queue_;
};

}  // namespace pelm::linux_desktop
