#include "platform/linux/async_session_bus.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <thread>

#include "platform/main_thread.h"

namespace pelm::linux_desktop {

AsyncSessionBus& AsyncSessionBus::shared() {
    static auto* bus = new AsyncSessionBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")));
    return *bus;
}

AsyncSessionBus::AsyncSessionBus(QString address) : address_(std::move(address)) {}

AsyncSessionBus::~AsyncSessionBus() {
    if (connection_) QDBusConnection::disconnectFromBus(connectionName_);
}

bool AsyncSessionBus::connected() const {
    return connection_ && connection_->isConnected();
}

std::optional<QDBusConnection> AsyncSessionBus::connection() const {
    if (!connected()) return std::nullopt;
    return connection_;
}

void AsyncSessionBus::connectInBackground() {
    if (connected() || attempting_->exchange(true)) return;
    if (connection_) {
        QDBusConnection::disconnectFromBus(connectionName_);
        connection_.reset();
    }
    const QString name = QStringLiteral("pelm-session-%1").arg(++attempts_);
    QPointer<AsyncSessionBus> self(this);
    auto attempting = attempting_;
    const QString address = address_;
    // Connecting waits for the bus's answer to Hello; only this thread waits.
    std::thread([self, attempting, address, name] {
        QDBusConnection made =
            address.isEmpty() ? QDBusConnection(name) : QDBusConnection::connectToBus(address, name);
        const bool ok = made.isConnected();
        onMainThread(nullptr, [self, attempting, ok, name] {
            attempting->store(false);
            if (!self) return;
            if (ok) {
                self->connection_ = QDBusConnection(name);
                self->connectionName_ = name;
            } else {
                QDBusConnection::disconnectFromBus(name);
            }
            Q_EMIT self->stateChanged();
        });
    }).detach();
}

void AsyncSessionBus::call(const QDBusMessage& message, int timeoutMilliseconds, const QObject* context,
                           std::function<void(const QDBusMessage&)> reply) {
    if (!connected()) {
        reply(QDBusMessage::createError(QDBusError::Disconnected,
                                        QStringLiteral("the session bus cannot be reached")));
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(connection_->asyncCall(message, timeoutMilliseconds), this);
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

}  // namespace pelm::linux_desktop
