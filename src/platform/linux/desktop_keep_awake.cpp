#include "platform/linux/desktop_keep_awake.h"

#include <unistd.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <cstdlib>

#include "platform/system_log.h"

namespace pelm::linux_desktop {
namespace {

constexpr int kCallLimitMilliseconds = 5000;
constexpr int kNoScreenSaver = 1;

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogin = QStringLiteral("org.freedesktop.login1");

}  // namespace

struct DesktopKeepAwake::Hold {
    bool released = false;
    std::optional<uint> screenSaverCookie;
    int idleInhibitor = -1;  // the file that holds logind's inhibitor

    ~Hold() {
        if (idleInhibitor >= 0) ::close(idleInhibitor);
    }
};

DesktopKeepAwake::DesktopKeepAwake(AsyncBus& session, AsyncBus& system) : session_(session), system_(system) {
    trackPresence(session_, kScreenSaver, screenSaverPresent_);
    trackPresence(system_, kLogin, logindPresent_);
}

DesktopKeepAwake::~DesktopKeepAwake() {
    if (x_) xcb_disconnect(x_);
}

void DesktopKeepAwake::trackPresence(AsyncBus& bus, const QString& service, bool& present) {
    bus.whenConnected(this, [this, &bus, service, &present](const QDBusConnection& connection) {
        auto* watcher =
            new QDBusServiceWatcher(service, connection, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(
            watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [&present](const QString&, const QString&, const QString& owner) { present = !owner.isEmpty(); });
        auto ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask << service;
        bus.call(ask, kCallLimitMilliseconds, this, [&present](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                present = reply.arguments().first().toBool();
        });
    });
}

int DesktopKeepAwake::suspendScreenSaver(bool suspend) {
    if (!x_ && !triedX_) {
        triedX_ = true;
        // A connection of our own: its suspension ends when it closes, whatever else the program does.
        x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_)) {
            xcb_disconnect(x_);
            x_ = nullptr;
        }
    }
    if (!x_) return kNoScreenSaver;
    const auto* extension = xcb_get_extension_data(x_, &xcb_screensaver_id);
    if (!extension || !extension->present) return kNoScreenSaver;
    xcb_generic_error_t* error = xcb_request_check(x_, xcb_screensaver_suspend_checked(x_, suspend ? 1 : 0));
    if (!error) {
        suspended_ = suspend;
        return 0;
    }
    const int code = error->error_code;
    std::free(error);
    return code;
}

std::variant<KeepAwake::HoldID, KeepAwake::Refused> DesktopKeepAwake::hold(const QString& reason) {
    const int xStatus = suspended_ ? 0 : suspendScreenSaver(true);
    if (xStatus != 0 && !screenSaverPresent_ && !logindPresent_) return Refused{xStatus};
    const HoldID id = next_++;
    if (next_ == 0) next_ = 1;
    auto made = std::make_shared<Hold>();
    holds_[id] = made;
    inhibitScreenSaver(made, reason);
    inhibitIdle(made, reason);
    return id;
}

void DesktopKeepAwake::release(HoldID id) {
    auto found = holds_.find(id);
    if (found == holds_.end()) return;
    auto hold = found->second;
    holds_.erase(found);
    hold->released = true;
    if (hold->screenSaverCookie) {
        auto message = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                                      QStringLiteral("UnInhibit"));
        message << *hold->screenSaverCookie;
        session_.call(message, kCallLimitMilliseconds, this, [](const QDBusMessage&) {});
        hold->screenSaverCookie.reset();
    }
    if (hold->idleInhibitor >= 0) {
        ::close(hold->idleInhibitor);
        hold->idleInhibitor = -1;
    }
    if (holds_.empty() && suspended_) suspendScreenSaver(false);
}

namespace {

// A service that is not there is a desktop without it, not a problem worth a line in the log.
bool worthLogging(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    return name != QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") &&
           name != QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
}

}  // namespace

void DesktopKeepAwake::inhibitScreenSaver(const std::shared_ptr<Hold>& hold, const QString& reason) {
    std::weak_ptr<Hold> weak = hold;
    // Sent once the bus is connected, which at launch may be a moment later.
    session_.whenConnected(this, [this, weak, reason](const QDBusConnection&) {
        if (auto held = weak.lock(); !held || held->released) return;
        auto message = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                                      QStringLiteral("Inhibit"));
        message << QStringLiteral("Pelmlight") << reason;
        session_.call(message, kCallLimitMilliseconds, this, [this, weak](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                if (worthLogging(reply))
                    systemLog(QStringLiteral("Pelmlight: the screen saver service refused to hold off: ") +
                              reply.errorMessage());
                return;
            }
            const uint cookie = reply.arguments().first().toUInt();
            auto held = weak.lock();
            if (held && !held->released) {
                held->screenSaverCookie = cookie;
                return;
            }
            // Released before the answer came.
            auto undo = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                                       QStringLiteral("UnInhibit"));
            undo << cookie;
            session_.call(undo, kCallLimitMilliseconds, this, [](const QDBusMessage&) {});
        });
    });
}

void DesktopKeepAwake::inhibitIdle(const std::shared_ptr<Hold>& hold, const QString& reason) {
    std::weak_ptr<Hold> weak = hold;
    system_.whenConnected(this, [this, weak, reason](const QDBusConnection&) {
        if (auto held = weak.lock(); !held || held->released) return;
        auto message = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1"),
                                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                                      QStringLiteral("Inhibit"));
        message << QStringLiteral("idle") << QStringLiteral("Pelmlight") << reason << QStringLiteral("block");
        system_.call(message, kCallLimitMilliseconds, this, [weak](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                if (worthLogging(reply))
                    systemLog(QStringLiteral("Pelmlight: logind refused the idle inhibitor: ") +
                              reply.errorMessage());
                return;
            }
            const auto file = reply.arguments().first().value<QDBusUnixFileDescriptor>();
            auto held = weak.lock();
            // Our copy of the file is closed with the message's when the hold is gone already.
            if (file.isValid() && held && !held->released) held->idleInhibitor = ::dup(file.fileDescriptor());
        });
    });
}

}  // namespace pelm::linux_desktop

namespace pelm {

KeepAwake& KeepAwake::shared() {
    static auto* keepAwake = new linux_desktop::DesktopKeepAwake(linux_desktop::AsyncBus::session(),
                                                                 linux_desktop::AsyncBus::system());
    return *keepAwake;
}

}  // namespace pelm
