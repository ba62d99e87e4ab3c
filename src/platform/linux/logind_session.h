/*
 * Declares an object that is its own D-Bus receiver: the subscriptions name its slots in SLOT
 * strings, so a slot's signature must change together with its string.
 */
#pragma once

// Sleep and the activity of our session from logind on the system bus.

#include <QDBusMessage>
#include <QObject>

#include "platform/linux/async_bus.h"
#include "platform/session_watch.h"

namespace pelm::linux_desktop {

class LogindSession final : public QObject, public SessionWatch {
    Q_OBJECT
  public:
    explicit LogindSession(AsyncBus& bus);

    bool asleep() const override { return asleep_; }
    bool active() const override { return active_; }

  private Q_SLOTS:
    void prepareForSleep(bool asleep);
    void findSession();
    void refreshSession();

  private:
    void watch(QDBusConnection bus);
    void useSession(const QString& path);
    void setActive(bool active);

    AsyncBus& bus_;
    // Empty until the bus is first connected.
    std::optional<QDBusConnection> connection_;
    // Empty while no session is found, which counts as active.
    QString sessionPath_;
    bool asleep_ = false;
    bool active_ = true;
    int round_ = 0;
};

}  // namespace pelm::linux_desktop
