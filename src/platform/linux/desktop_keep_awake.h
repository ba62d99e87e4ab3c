#pragma once

// Keep-awake on this desktop, three ways at once: the X server's screen saver (and with it the display's
// power saving) is suspended on a connection of our own, the session's screen saver service is asked to
// hold off where there is one, and logind holds an idle inhibitor where it runs. Each ends with the
// process: the X server forgets a closed connection's suspension, the services watch our bus name and
// the inhibitor's file. Only idle is inhibited, never a sleep the user asks for.

#include <QObject>
#include <map>
#include <memory>

#include "platform/keep_awake.h"
#include "platform/linux/async_bus.h"

struct xcb_connection_t;

namespace pelm::linux_desktop {

class DesktopKeepAwake final : public QObject, public KeepAwake {
    Q_OBJECT
  public:
    DesktopKeepAwake(AsyncBus& session, AsyncBus& system);
    ~DesktopKeepAwake() override;

    std::variant<HoldID, Refused> hold(const QString& reason) override;
    void release(HoldID hold) override;

  private:
    struct Hold;
    // 0 when the suspension took, else the X error or 1 for no X screen saver.
    int suspendScreenSaver(bool suspend);
    void inhibitScreenSaver(const std::shared_ptr<Hold>& hold, const QString& reason);
    void inhibitIdle(const std::shared_ptr<Hold>& hold, const QString& reason);
    // Follows whether a service has an owner on the bus.
    void trackPresence(AsyncBus& bus, const QString& service, bool& present);

    AsyncBus& session_;
    AsyncBus& system_;
    xcb_connection_t* x_ = nullptr;
    bool triedX_ = false;
    bool suspended_ = false;
    std::map<HoldID, std::shared_ptr<Hold>> holds_;
    HoldID next_ = 1;
    // Without an X screen saver a hold still counts while one of these services is there to keep it.
    bool screenSaverPresent_ = false;
    bool logindPresent_ = false;
};

}  // namespace pelm::linux_desktop
