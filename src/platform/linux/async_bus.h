#pragma once

// A D-Bus message bus reached without blocking the main thread: the connection is made on a worker
// thread, so that a bus daemon that hangs holds only that thread, and every call goes out asynchronously
// with a time limit. A bus that cannot be reached is a desktop without the services on it.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace pelm::linux_desktop {

class AsyncBus : public QObject {
    Q_OBJECT
  public:
    // The buses of the environment, connected on first use.
    static AsyncBus& system();
    static AsyncBus& session();

    AsyncBus(QString address, QString label);
    ~AsyncBus() override;

    // Runs `ready` on the main thread once the bus is connected: at once when it is, else after the
    // connection is made, unless `context` is gone by then. Never runs when the bus cannot be reached.
    void whenConnected(const QObject* context, std::function<void(QDBusConnection bus)> ready);
    std::optional<QDBusConnection> connection() const;

    // Sends a call; `reply` runs on the main thread with the answer or the error (also a time-out),
    // unless `context` is gone by then.
    void call(const QDBusMessage& message, int timeoutMilliseconds, const QObject* context,
              std::function<void(const QDBusMessage&)> reply);

  private:
    void connectInBackground();

    QString address_;
    QString label_;
    std::optional<QDBusConnection> connection_;
    bool attempted_ = false;
    std::vector<std::pair<QPointer<const QObject>, std::function<void(QDBusConnection)>>> waiting_;
};

// The value of one property from the reply to Properties.Get; nothing for an error.
std::optional<QVariant> propertyFromReply(const QDBusMessage& reply);
// The properties from the reply to Properties.GetAll.
QVariantMap propertiesFromReply(const QDBusMessage& reply);
QDBusMessage getProperty(const QString& service, const QString& path, const QString& interface,
                         const QString& name);
QDBusMessage getAllProperties(const QString& service, const QString& path, const QString& interface);

}  // namespace pelm::linux_desktop
