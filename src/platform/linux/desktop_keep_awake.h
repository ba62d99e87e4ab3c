#pragma once

// Keep-awake on this desktop, three ways at once: the X server's screen saver (and with it the display's
// power saving) is suspended on a connection of our own, the session's screen saver service is asked to
// hold off where there is one, and logind holds an idle inhibitor where it runs. Each ends with the
// process: the X server forgets a closed connection's suspension, the services watch our bus name and
// the inhibitor's file. Only idle is inhibited, never a sleep the user asks for.
//
// A hold counts once one of them holds: the suspension took (known at once), the screen saver service
// gave its cookie, or logind gave the inhibitor's file. Where the server has no screen saver (Xwayland),
// the answer waits for the services, and a hold that none of them gives within the limit is refused.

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

    void hold(const QString& reason, std::function<void(Answer)> answered) override;
    void release(HoldID hold) override;

    // How long a hold waits for the services when the X server cannot hold.
    static constexpr double answerLimitSeconds = 6;

  private:
    struct Hold;
    // 0 when the suspension took, else the X error or 1 for no X screen saver.
    int suspendScreenSaver(bool suspend);
    void inhibitScreenSaver(const std::shared_ptr<Hold>& hold, const QString& reason);
    void inhibitIdle(const std::shared_ptr<Hold>& hold, const QString& reason);
    // A service held, or it could not: the waiting hold is answered once one holds or all have failed.
    void serviceAnswered(const std::shared_ptr<Hold>& hold, bool held, const QString& problem);
    void undo(Hold& hold);

    AsyncBus& session_;
    AsyncBus& system_;
    xcb_connection_t* x_ = nullptr;
    bool triedX_ = false;
    bool suspended_ = false;
    std::map<HoldID, std::shared_ptr<Hold>> holds_;
    HoldID next_ = 1;
};

}  // namespace pelm::linux_desktop
