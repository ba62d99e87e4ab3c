#pragma once

// The session bus, reached without blocking the main thread: the connection is made on a worker thread
// (a hung bus daemon holds only that thread), and calls go out asynchronously with a time limit.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace pelm::linux_desktop {

class AsyncSessionBus : public QObject {
    Q_OBJECT
  public:
    // The bus of DBUS_SESSION_BUS_ADDRESS, connected on first use.
    static AsyncSessionBus& shared();
    // A bus at this address (tests use a daemon of their own).
    explicit AsyncSessionBus(QString address);
    ~AsyncSessionBus() override;

    // Connected now; a connection that dropped counts as gone.
    bool connected() const;
    // Starts a connection attempt in the background unless one runs or the bus is connected.
    void connectInBackground();
    // The connection, while connected.
    std::optional<QDBusConnection> connection() const;

    // Sends a call; `reply` runs on the main thread with the answer or the error (also a time-out), unless
    // `context` is gone by then.
    void call(const QDBusMessage& message, int timeoutMilliseconds, const QObject* context,
              std::function<void(const QDBusMessage&)> reply);

  Q_SIGNALS:
    // Emitted on the main thread after every attempt and when calls find the connection gone.
    void stateChanged();

  private:
    QString address_;
    std::optional<QDBusConnection> connection_;
    QString connectionName_;
    std::shared_ptr<std::atomic<bool>> attempting_ = std::make_shared<std::atomic<bool>>(false);
    int attempts_ = 0;
};

}  // namespace pelm::linux_desktop
