#include "platform/test_notifications.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <map>

namespace pelm {
namespace {

// Test notifications travel as session-bus signals: path /site/pelm/Test, interface site.pelm.Test,
// member Post, the notification's name as the one argument. Only this user's own session bus carries
// them, and a signal counts only when the bus vouches that its sender runs as this user: another
// account that reaches the bus must not pull the light or install an update.
class TestNotificationListener final : public QObject, protected QDBusContext {
    Q_OBJECT
  public:
    static TestNotificationListener& shared() {
        static auto* listener = new TestNotificationListener;
        return *listener;
    }

    bool listen() {
        if (listening_) return true;
        listening_ = QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/site/pelm/Test"),
                                                           QStringLiteral("site.pelm.Test"),
                                                           QStringLiteral("Post"), this, SLOT(post(QString)));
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
    bool fromThisUser() const {
        if (!calledFromDBus()) return false;
        const auto* bus = connection().interface();
        if (!bus) return false;
        const auto uid = bus->serviceUid(message().service());
        return uid.isValid() && uid.value() == ::getuid();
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
