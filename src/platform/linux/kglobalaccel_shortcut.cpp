// Plasma's KGlobalAccel for the pull shortcut: one action of our own component. Under Wayland KWin
// itself hears the keys and signals each press on the component's object, whichever window has the
// keyboard.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QObject>

#include "platform/linux/async_bus.h"
#include "platform/linux/desktop_global_keys.h"
#include "platform/linux/shortcut_words.h"

namespace pelm::linux_desktop {
namespace {

constexpr const char* kService = "org.kde.kglobalaccel";
constexpr const char* kPath = "/kglobalaccel";
constexpr const char* kInterface = "org.kde.KGlobalAccel";
constexpr const char* kAction = "pull";
constexpr int kLimitMilliseconds = 3000;
// setShortcut's flags: the action is present, and the keys given count rather than any saved ones.
constexpr uint kSetPresent = 2;
constexpr uint kNoAutoloading = 4;

class KGlobalAccelShortcut final : public QObject, public ShortcutStore {
    Q_OBJECT
  public:
    KGlobalAccelShortcut() {
        listen(QDBusConnection::sessionBus(), QString::fromLatin1(kService),
               QStringLiteral("/component/") + QLatin1String(plasmaComponent),
               QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("globalShortcutPressed"),
               this, SLOT(shortcutPressed(QString, QString, qlonglong)));
    }

    bool heldElsewhere(const ShortcutKeys& keys) override {
        const auto key = qtKeyCode(keys.keysym, keys.macModifiers);
        if (!key) return false;
        // Who holds the keys: an action of ours, left by a light that ended without taking it back, is
        // no other component's.
        const auto reply = call("getGlobalShortcutsByKey", {*key});
        if (!reply || reply->arguments().isEmpty()) return false;
        const auto holders = reply->arguments().first().value<QDBusArgument>();
        bool other = false;
        holders.beginArray();
        while (!holders.atEnd()) {
            // KGlobalShortcutInfo: context, its name, component, its name, action, its name, keys,
            // default keys.
            QString context, contextName, component, componentName, action, actionName;
            QList<int> keysInUse, defaultKeys;
            holders.beginStructure();
            holders >> context >> contextName >> component >> componentName >> action >> actionName >>
                keysInUse >> defaultKeys;
            holders.endStructure();
            if (component != QLatin1String(plasmaComponent)) other = true;
        }
        holders.endArray();
        return other;
    }

    bool put(const ShortcutKeys& keys) override {
        const auto key = qtKeyCode(keys.keysym, keys.macModifiers);
        if (!key || !call("doRegister", {actionId()})) return false;
        const auto reply = call("setShortcut", {actionId(), QVariant::fromValue(QList<int>{*key}),
                                                QVariant::fromValue(kSetPresent | kNoAutoloading)});
        // It answers with the keys it gave the action: none when another component holds them.
        if (!reply || reply->arguments().isEmpty()) return false;
        const auto given = qdbus_cast<QList<int>>(reply->arguments().first());
        if (given != QList<int>{*key}) return false;
        const auto kept = call("shortcut", {actionId()});
        return kept && !kept->arguments().isEmpty() &&
               qdbus_cast<QList<int>>(kept->arguments().first()) == QList<int>{*key};
    }

    void remove() override { call("unRegister", {actionId()}); }

  private Q_SLOTS:
    void shortcutPressed(const QString& component, const QString& action, qlonglong) {
        if (component == QLatin1String(plasmaComponent) && action == QLatin1String(kAction) && onPressed)
            onPressed();
    }

  private:
    static QStringList actionId() {
        return {QString::fromLatin1(plasmaComponent), QString::fromLatin1(kAction),
                QStringLiteral("Pelmlight"), QStringLiteral("Pull the light")};
    }

    std::optional<QDBusMessage> call(const char* method, const QVariantList& arguments) {
        auto message =
            QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                           QString::fromLatin1(kInterface), QString::fromLatin1(method));
        message.setArguments(arguments);
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(message, QDBus::Block, kLimitMilliseconds);
        if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
        return reply;
    }
};

}  // namespace

std::unique_ptr<ShortcutStore> kglobalAccelShortcut() {
    return std::make_unique<KGlobalAccelShortcut>();
}

}  // namespace pelm::linux_desktop

#include "kglobalaccel_shortcut.moc"
