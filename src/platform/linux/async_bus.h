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

    // A bus at this address (tests use a daemon of their own); `label` names its connections.
    AsyncBus(QString address, QString label);
    ~AsyncBus() override;

    // Connected now; a connection that dropped counts as gone.
    bool connected() const;
    // The connection, while connected.
    std::optional<QDBusConnection> connection() const;
    // Starts a connection attempt in the background unless one runs or the bus is connected; a dropped
    // connection is replaced.
    void connectInBackground();

    // Runs `ready` on the main thread once the bus is connected: at once when it is, else after the
    // connection is made, unless `context` is gone by then. Never runs when the attempt fails.
    void whenConnected(const QObject* context, std::function<void(QDBusConnection bus)> ready);

    // Sends a call; `reply` runs on the main thread with the answer or the error (also a time-out),
    // unless `context` is gone by then.
    void call(const QDBusMessage& message, int timeoutMilliseconds, const QObject* context,
              std::function<void(const QDBusMessage&)> reply);

  Q_SIGNALS:
    // Emitted on the main thread after every attempt and when calls find the connection gone.
    void stateChanged();

  private:
    QString address_;
    QString label_;
    std::optional<QDBusConnection> connection_;
    bool attempting_ = false;
    std::vector<std::pair<QPointer<const QObject>, std::function<void(QDBusConnection)>>> waiting_;
};

// The value of one property from the reply to Properties.Get; nothing for an error.
std::optional<QVariant> propertyFromReply(const QDBusMessage& reply);
// The properties from the reply to Properties.GetAll; none for an error.
QVariantMap propertiesFromReply(const QDBusMessage& reply);
QDBusMessage getProperty(const QString& service, const QString& path, const QString& interface,
                         const QString& name);
QDBusMessage getAllProperties(const QString& service, const QString& path, const QString& interface);

// Delivers a signal to `slot` of `receiver`. Qt refuses a connection whose slot takes a type it has not
// registered, and says nothing: the signal would just never come. A refusal is told in the system log;
// the result says whether the signal will come.
bool listen(QDBusConnection bus, const QString& service, const QString& path, const QString& interface,
            const QString& name, QObject* receiver, const char* slot);

}  // namespace pelm::linux_desktop
