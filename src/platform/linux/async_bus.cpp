#include "platform/linux/async_bus.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <thread>

#include "platform/main_thread.h"
#include "platform/system_log.h"

namespace pelm::linux_desktop {

AsyncBus& AsyncBus::system() {
    static auto* bus = [] {
        QString address = QString::fromLocal8Bit(qgetenv("DBUS_SYSTEM_BUS_ADDRESS"));
        if (address.isEmpty()) address = QStringLiteral("unix:path=/run/dbus/system_bus_socket");
        return new AsyncBus(address, QStringLiteral("system"));
    }();
    return *bus;
}

AsyncBus& AsyncBus::session() {
    static auto* bus =
        new AsyncBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("session"));
    return *bus;
}

AsyncBus::AsyncBus(QString address, QString label) : address_(std::move(address)), label_(std::move(label)) {}

AsyncBus::~AsyncBus() {
    if (connection_) QDBusConnection::disconnectFromBus(connection_->name());
}

bool AsyncBus::connected() const {
    return connection_ && connection_->isConnected();
}

std::optional<QDBusConnection> AsyncBus::connection() const {
    if (!connected()) return std::nullopt;
    return connection_;
}

void AsyncBus::whenConnected(const QObject* context, std::function<void(QDBusConnection bus)> ready) {
    assertMainThread();
    if (auto bus = connection()) {
        ready(*bus);
        return;
    }
    waiting_.emplace_back(QPointer<const QObject>(context), std::move(ready));
    connectInBackground();
}

void AsyncBus::connectInBackground() {
    assertMainThread();
    if (connected() || attempting_) return;
    attempting_ = true;
    if (connection_) {
        QDBusConnection::disconnectFromBus(connection_->name());
        connection_.reset();
    }
    static int made = 0;
    const QString name = QStringLiteral("pelm-%1-bus-%2").arg(label_).arg(++made);
    QPointer<AsyncBus> self(this);
    const QString address = address_;
    // Connecting waits for the daemon's answer to Hello; only this thread waits.
    std::thread([self, address, name] {
        const bool ok = !address.isEmpty() && QDBusConnection::connectToBus(address, name).isConnected();
        onMainThread(nullptr, [self, ok, name] {
            if (!self || !ok) QDBusConnection::disconnectFromBus(name);
            if (!self) return;
            self->attempting_ = false;
            // On a failure the next request tries again: the daemon may have come up since.
            auto waiting = std::move(self->waiting_);
            self->waiting_.clear();
            if (ok) {
                self->connection_ = QDBusConnection(name);
                for (auto& [context, ready] : waiting) {
                    if (context) ready(*self->connection_);
                }
            }
            Q_EMIT self->stateChanged();
        });
    }).detach();
}

void AsyncBus::call(const QDBusMessage& message, int timeoutMilliseconds, const QObject* context,
                    std::function<void(const QDBusMessage&)> reply) {
    auto bus = connection();
    if (!bus) {
        reply(QDBusMessage::createError(QDBusError::Disconnected,
                                        QStringLiteral("the %1 bus cannot be reached").arg(label_)));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(message, timeoutMilliseconds), this);
    QPointer<const QObject> guard(context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, watcher, guard, reply = std::move(reply)] {
                         watcher->deleteLater();
                         if (!guard) return;
                         const QDBusMessage answer = watcher->reply();
                         reply(answer);
                         if (answer.type() == QDBusMessage::ErrorMessage && !connected())
                             Q_EMIT stateChanged();
                     });
}

std::optional<QVariant> propertyFromReply(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QVariantMap propertiesFromReply(const QDBusMessage& reply) {
    QVariantMap properties;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return properties;
    const QVariant first = reply.arguments().first();
    if (first.canConvert<QDBusArgument>()) {
        first.value<QDBusArgument>() >> properties;
    } else {
        properties = first.toMap();
    }
    return properties;
}

QDBusMessage getProperty(const QString& service, const QString& path, const QString& interface,
                         const QString& name) {
    auto message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << interface << name;
    return message;
}

QDBusMessage getAllProperties(const QString& service, const QString& path, const QString& interface) {
    auto message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    message << interface;
    return message;
}

bool listen(QDBusConnection bus, const QString& service, const QString& path, const QString& interface,
            const QString& name, QObject* receiver, const char* slot) {
    // The type of the changed values in so many signals, declared by Qt but registered only on first use.
    qRegisterMetaType<QDBusVariant>();
    if (bus.connect(service, path, interface, name, receiver, slot)) return true;
    // SLOT() puts a digit before the signature.
    const QString target = QString::fromLatin1(slot && *slot ? slot + 1 : "");
    systemLog(QStringLiteral("Pelmlight: cannot listen for %1.%2 from %3 (%4): %5")
                  .arg(interface, name, service.isEmpty() ? QStringLiteral("any sender") : service,
                       path.isEmpty() ? QStringLiteral("any object") : path,
                       bus.isConnected() ? target + QStringLiteral(" cannot take it")
                                         : QStringLiteral("the bus is not connected")));
    return false;
}

}  // namespace pelm::linux_desktop
