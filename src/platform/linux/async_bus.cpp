#include "platform/linux/async_bus.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <thread>

#include "platform/main_thread.h"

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

std::optional<QDBusConnection> AsyncBus::connection() const {
    if (connection_ && connection_->isConnected()) return connection_;
    return std::nullopt;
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
    if (attempted_ || address_.isEmpty()) return;
    attempted_ = true;
    static int made = 0;
    const QString name = QStringLiteral("pelm-%1-bus-%2").arg(label_).arg(++made);
    QPointer<AsyncBus> self(this);
    const QString address = address_;
    // Connecting waits for the daemon's answer to Hello; only this thread waits.
    std::thread([self, address, name] {
        const bool connected = QDBusConnection::connectToBus(address, name).isConnected();
        onMainThread(nullptr, [self, connected, name] {
            if (!self) {
                QDBusConnection::disconnectFromBus(name);
                return;
            }
            if (!connected) {
                // The next request tries again: the daemon may have come up since.
                QDBusConnection::disconnectFromBus(name);
                self->waiting_.clear();
                self->attempted_ = false;
                return;
            }
            self->connection_ = QDBusConnection(name);
            auto waiting = std::move(self->waiting_);
            self->waiting_.clear();
            for (auto& [context, ready] : waiting) {
                if (context) ready(*self->connection_);
            }
        });
    }).detach();
}

void AsyncBus::call(const QDBusMessage& message, int timeoutMilliseconds, const QObject* context,
                    std::function<void(const QDBusMessage&)> reply) {
    auto bus = connection();
    if (!bus) {
        reply(
            QDBusMessage::createError(QDBusError::Disconnected, QStringLiteral("the bus cannot be reached")));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(message, timeoutMilliseconds), this);
    QPointer<const QObject> guard(context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [watcher, guard, reply = std::move(reply)] {
                         watcher->deleteLater();
                         if (guard) reply(watcher->reply());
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

}  // namespace pelm::linux_desktop
