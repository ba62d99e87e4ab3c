/*
 * Wraps the settings store's bus methods in plain blocking functions that return values or a
 * sentence saying what went wrong. Requests go out on one private connection, and each waits at
 * most the common time limit. A failed call comes back as an error reply, so the functions look at
 * the reply's type and error name, and turn "not found" into an ordinary answer. set() relies on
 * get() to confirm what it wrote.
 */
#include "platform/linux/xfconf.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "platform/linux/async_bus.h"

namespace pelm::linux_desktop::xfconf {
namespace {

const QString kService = QStringLiteral("org.xfce.Xfconf");
const QString kPath = QStringLiteral("/org/xfce/Xfconf");
const QString kInterface = QStringLiteral("org.xfce.Xfconf");

// A connection of the worker threads' own, so that no call here waits behind the main thread's.
QDBusConnection bus() {
    // Made by the first call and then shared by all threads; the static's initialisation is
    // thread-safe, so the connection is opened once.
    static const QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("pelm-xfconf"));
    return connection;
}

QDBusMessage call(const QString& method, const QVariantList& arguments) {
    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    // Block waits without running an event loop, so nothing else on the calling thread is handled
    // meanwhile.
    return bus().call(message, QDBus::Block, callLimitMilliseconds);
}

// Without the full stop, so that callers can end the sentence as they need.
QString problemOf(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage) return {};
    // Comes before the error names, because without a bus the fault is not the store's.
    if (!bus().isConnected()) return QStringLiteral("The session bus cannot be reached");
    const QString name = reply.errorName();
    if (name == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
        name == QStringLiteral("org.freedesktop.DBus.Error.Timeout"))
        return QStringLiteral("Xfce's settings store (xfconfd) did not answer in time");
    QString said = reply.errorMessage().trimmed();
    while (said.endsWith(QLatin1Char('.'))) said.chop(1);
    return QStringLiteral("Xfce's settings store (xfconfd) did not answer: ") + said;
}

// D-Bus delivers a value of variant type inside a QDBusVariant; callers want what is in it.
QVariant plain(const QVariant& value) {
    if (value.canConvert<QDBusVariant>()) return value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

Read get(const QString& channel, const QString& property) {
    const QDBusMessage reply = call(QStringLiteral("GetProperty"), {channel, property});
    Read read;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        read.value = plain(reply.arguments().first());
    } else if (reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound") ||
               reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.ChannelNotFound")) {
        // An unknown channel counts like an unset property, so a fresh session with no settings is
        // not a failure.
        read.missing = true;
    } else {
        read.error = problemOf(reply);
    }
    return read;
}

std::optional<QVariantMap> all(const QString& channel, const QString& base, QString* error) {
    const QDBusMessage reply = call(QStringLiteral("GetAllProperties"), {channel, base});
    // An empty map says that nothing is set under `base`, while nullopt is kept for a store that
    // failed to answer.
    if (reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound") ||
        reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.ChannelNotFound"))
        return QVariantMap{};
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (error) *error = problemOf(reply);
        return std::nullopt;
    }
    QVariantMap values = propertiesFromReply(reply);
    for (auto it = values.begin(); it != values.end(); ++it) it.value() = plain(it.value());
    return values;
}

std::optional<QString> set(const QString& channel, const QString& property, const QVariant& value) {
    // The value is wrapped because SetProperty takes a variant; a bare string or int would give
    // the call another signature.
    const QDBusMessage reply =
        call(QStringLiteral("SetProperty"), {channel, property, QVariant::fromValue(QDBusVariant(value))});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.PermissionDenied"))
            return QStringLiteral("Xfce's setting %1 is locked").arg(property);
        return problemOf(reply);
    }
    // A reply alone does not prove the value was kept. After writing style 5, reading back
    // anything but 5, or nothing, is reported as a failure.
    const Read back = get(channel, property);
    if (!back.value || *back.value != value)
        return QStringLiteral("Xfce's settings store did not keep %1").arg(property);
    return std::nullopt;
}

// No answer counts as not locked; a write that follows then reports the trouble itself.
bool locked(const QString& channel, const QString& property) {
    const QDBusMessage reply = call(QStringLiteral("IsPropertyLocked"), {channel, property});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

bool answers() {
    // Built by hand because call() uses the store's own interface, and Ping belongs to the
    // standard Peer interface.
    auto message = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    return bus().call(message, QDBus::Block, callLimitMilliseconds).type() == QDBusMessage::ReplyMessage;
}

bool hasOwner(const QString& name) {
    // Goes to the bus itself and not to the named program, so asking does not start it.
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message << name;
    const QDBusMessage reply = bus().call(message, QDBus::Block, callLimitMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

}  // namespace pelm::linux_desktop::xfconf
