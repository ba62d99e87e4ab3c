#include "platform/test_notifications.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <map>

#include "platform/linux/async_bus.h"

namespace pelm {
namespace {

// Test notifications travel as session-bus signals: path /site/pelm/Test, interface site.pelm.Test,
// member Post, the notification's name as the one argument. Another account must not pull the light or
// install an update, so only a session bus that this user runs is heard (it admits only programs of its
// own user), and a signal whose sender the bus still knows counts only when that sender runs as this
// user. A sender may have left the bus by the time its signal is read, as a one-shot sending tool does.
class TestNotificationListener final : public QObject, protected QDBusContext {
    Q_OBJECT
  public:
    static TestNotificationListener& shared() {
        static auto* listener = new TestNotificationListener;
        return *listener;
    }

    bool listen() {
        if (listening_) return true;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!runsAsThisUser(bus, QStringLiteral("org.freedesktop.DBus"))) return false;
        listening_ = linux_desktop::listen(bus, QString(), QStringLiteral("/site/pelm/Test"),
                                           QStringLiteral("site.pelm.Test"), QStringLiteral("Post"), this,
                                           SLOT(post(QString)));
        return listening_;
    }

    std::multimap<QString, std::function<void()>> handlers;

  public Q_SLOTS:
    void post(const QString& name) {
        if (!fromThisUser()) return;
        auto [begin, end] = handlers.equal_range(name);
        for (auto it = begin; it != end; ++it) it->second();
    }

  private:
    static bool runsAsThisUser(const QDBusConnection& bus, const QString& name) {
        const auto* driver = bus.interface();
        if (!bus.isConnected() || !driver) return false;
        const auto uid = driver->serviceUid(name);
        return uid.isValid() && uid.value() == ::getuid();
    }

    bool fromThisUser() const {
        if (!calledFromDBus()) return false;
        const auto* driver = connection().interface();
        if (!driver) return false;
        // A sender that has left already cannot be asked; the bus, which is this user's, admitted it.
        const auto uid = driver->serviceUid(message().service());
        return !uid.isValid() || uid.value() == ::getuid();
    }

    bool listening_ = false;
};

}  // namespace

bool observeTestNotification(const QString& name, std::function<void()> handler) {
    auto& listener = TestNotificationListener::shared();
    if (!listener.listen()) return false;
    listener.handlers.emplace(name, std::move(handler));
    return true;
}

}  // namespace pelm

#include "test_notifications.moc"
