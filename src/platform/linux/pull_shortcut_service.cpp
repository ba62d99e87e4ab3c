/*
 * Both ends of the pull shortcut over the session bus. The running light calls serve(), which
 * publishes an object and claims a name made from the display; sendPullShortcutPress() works out
 * the same name and calls Press on it. The bus lets one program own the name, so a press reaches
 * at most one light per display. What serve() took is given back in the destructor.
 */
#include "platform/linux/pull_shortcut_service.h"

#include <gio/gio.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/global_keys.h"
#include "platform/linux/display.h"
#include "platform/linux/shortcut_words.h"

namespace pelm {
namespace linux_desktop {
namespace {

// The bus itself says which user runs the owner of a name. Asked about org.freedesktop.DBus, the
// bus's own name, it tells who runs the bus.
bool ownedByThisUser(const QDBusConnection& bus, const QString& name) {
    const auto* driver = bus.interface();
    if (!bus.isConnected() || !driver) return false;
    const auto uid = driver->serviceUid(name);
    return uid.isValid() && uid.value() == ::getuid();
}

}  // namespace

PullShortcutService::PullShortcutService(QString display) : name_(pullShortcutBusName(display)) {}

PullShortcutService::~PullShortcutService() {
    // Without the name there is nothing to give back: serve() has already withdrawn the object if
    // the name was refused.
    if (!serving_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(pullShortcutObjectPath));
    bus.unregisterService(name_);
}

bool PullShortcutService::serve() {
    // The first result stands: later calls repeat it and do not try again, even after a failure.
    if (tried_) return serving_;
    tried_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only a bus that this user runs, which admits only this user's programs.
    if (!ownedByThisUser(bus, QStringLiteral("org.freedesktop.DBus"))) return false;
    // The object is in place before the name is claimed, so a press sent as soon as the name
    // appears finds it. Only slots marked scriptable are exported, which here is Press.
    if (!bus.registerObject(QString::fromLatin1(pullShortcutObjectPath), this,
                            QDBusConnection::ExportScriptableSlots))
        return false;
    // Without queueing, a second light learns at once that the name is taken, rather than
    // inheriting it later; and no other program can take it over while this one holds it.
    const auto reply = bus.interface()->registerService(name_, QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    serving_ = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    if (!serving_) bus.unregisterObject(QString::fromLatin1(pullShortcutObjectPath));
    return serving_;
}

void PullShortcutService::Press() {
    // A direct call within the program has no message or connection to ask for a sender, so it
    // ends here.
    if (!calledFromDBus()) return;
    // The bus is this user's; a caller that has left already was admitted by it.
    const auto uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() != ::getuid()) return;
    // The handler is optional, and calling an empty std::function would throw.
    if (serving_ && onPress) onPress();
}

}  // namespace linux_desktop

bool sendPullShortcutPress(const QString& display) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    // An empty display means the one this program runs on; the light must have built its name from
    // the same display for the press to arrive.
    const QByteArray name =
        linux_desktop::pullShortcutBusName(display.isEmpty() ? linux_desktop::displayName() : display)
            .toUtf8();
    // No light is started for it: a press while none runs does nothing.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, name.constData(), linux_desktop::pullShortcutObjectPath, linux_desktop::pullShortcutInterface,
        "Press", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, &error);
    // On success error is still null, and clearing it does nothing.
    g_clear_error(&error);
    if (reply) g_variant_unref(reply);
    g_object_unref(bus);
    // Only the pointer is compared after the unref, not what it pointed to. True means that Press
    // was answered within the 2000 ms.
    return reply != nullptr;
}

}  // namespace pelm
