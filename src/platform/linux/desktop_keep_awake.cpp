/*
 * Keeps the session from going idle for as long as a caller keeps a HoldID. hold() first tries to
 * suspend the X screen saver; when that takes, the caller gets its id at once and both D-Bus
 * requests still go out. Otherwise the Hold waits with its callback until inhibitScreenSaver() or
 * inhibitIdle() reports through serviceAnswered(), or the limit ends the wait. holds_ owns the
 * holds and pending replies have only weak pointers, so a grant that comes after the release is
 * given back. One X suspension serves all holds and is lifted when release() takes out the last.
 */
#include "platform/linux/desktop_keep_awake.h"

#include <unistd.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <QDBusUnixFileDescriptor>
#include <QStringList>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/system_log.h"

namespace pelm::linux_desktop {
namespace {

// Shorter than answerLimitSeconds (5 s against 6 s), so a call sent at once reports its own
// failure before the hold's limit; the limit is left for cases such as a bus that never connects.
constexpr int kCallLimitMilliseconds = 5000;
constexpr int kNoScreenSaver = 1;

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogin = QStringLiteral("org.freedesktop.login1");

}  // namespace

// What one hold has been granted so far and, while it waits, how to answer it. An empty answered
// means the caller has its answer already.
struct DesktopKeepAwake::Hold {
    HoldID id = 0;
    // Set by undo(). Replies still under way test it as well as the weak pointer, since someone
    // may still own the Hold for a moment after it left the map.
    bool released = false;
    std::optional<uint> screenSaverCookie;
    int idleInhibitor = -1;  // the file that holds logind's inhibitor
    // Until the hold is answered: whom to tell, how many services may still hold, and why none did.
    std::function<void(Answer)> answered;
    int servicesLeft = 0;
    int xStatus = 0;
    QStringList problems;
    WorkItem limit;

    // Covers holds that are still there when the map itself is destroyed; undo() sets the
    // descriptor to -1, so it is not closed twice.
    ~Hold() {
        if (idleInhibitor >= 0) ::close(idleInhibitor);
    }
};

DesktopKeepAwake::DesktopKeepAwake(AsyncBus& session, AsyncBus& system)
    : session_(session), system_(system) {}

DesktopKeepAwake::~DesktopKeepAwake() {
    if (x_) xcb_disconnect(x_);
}

int DesktopKeepAwake::suspendScreenSaver(bool suspend) {
    // The connection is tried once in the object's life. After a failure each later call returns
    // kNoScreenSaver without trying again.
    if (!x_ && !triedX_) {
        triedX_ = true;
        // A connection of our own: its suspension ends when it closes, whatever else the program does.
        x_ = xcb_connect(nullptr, nullptr);
        // xcb_connect() gives a connection object even when it fails, and that object has to be
        // disconnected too.
        if (xcb_connection_has_error(x_)) {
            xcb_disconnect(x_);
            x_ = nullptr;
        }
    }
    if (!x_) return kNoScreenSaver;
    // xcb caches this answer and owns it, so it must not be freed.
    const auto* extension = xcb_get_extension_data(x_, &xcb_screensaver_id);
    if (!extension || !extension->present) return kNoScreenSaver;
    // The checked request waits for the server's verdict, which is what lets hold() answer at
    // once. The error, if there is one, is ours to free.
    xcb_generic_error_t* error = xcb_request_check(x_, xcb_screensaver_suspend_checked(x_, suspend ? 1 : 0));
    if (!error) {
        // Changed only on success, so suspended_ tells what the server last accepted.
        suspended_ = suspend;
        return 0;
    }
    const int code = error->error_code;
    std::free(error);
    return code;
}

void DesktopKeepAwake::hold(const QString& reason, std::function<void(Answer)> answered) {
    // With a suspension already in force, a further hold shares it and asks the server nothing.
    const int xStatus = suspended_ ? 0 : suspendScreenSaver(true);
    const HoldID id = next_++;
    // 0 is never handed out as an id: when the counter wraps to it, counting goes on at 1.
    if (next_ == 0) next_ = 1;
    auto made = std::make_shared<Hold>();
    made->id = id;
    // Stored before the requests go out, because they keep only weak pointers and would otherwise
    // find no Hold.
    holds_[id] = made;
    // The services are asked even though X holds already. made->answered stays empty here, so
    // their replies record the cookie and the file but answer nobody a second time.
    if (xStatus == 0) {
        inhibitScreenSaver(made, reason);
        inhibitIdle(made, reason);
        answered(id);
        return;
    }
    // Nothing holds yet: the answer waits for the services.
    made->answered = std::move(answered);
    made->servicesLeft = 2;
    made->xStatus = xStatus;
    made->problems << QStringLiteral("the X server has no screen saver to suspend");
    std::weak_ptr<Hold> weak = made;
    // The timer has a weak pointer, as the Hold owns the timer and a shared one would keep both
    // alive in a circle.
    made->limit = Clock::shared().schedule(answerLimitSeconds, [this, weak] {
        auto held = weak.lock();
        if (!held || !held->answered) return;
        // However many services are still silent, this one report must be the last: 1 goes down to
        // 0 in serviceAnswered() and the hold is refused.
        held->servicesLeft = 1;
        serviceAnswered(held, false, QStringLiteral("no service answered in time"));
    });
    inhibitScreenSaver(made, reason);
    inhibitIdle(made, reason);
}

void DesktopKeepAwake::serviceAnswered(const std::shared_ptr<Hold>& hold, bool held, const QString& problem) {
    // Only the first decision counts: a second service's success, or a failure after the answer,
    // ends here.
    if (!hold->answered) return;
    if (!held) {
        if (!problem.isEmpty()) hold->problems << problem;
        // With both services failing, the first report takes the count from 2 to 1 and returns;
        // the second takes it to 0 and goes on to refuse.
        if (--hold->servicesLeft > 0) return;
    }
    // Moved out first, since undo() clears the field, and the hold is settled before the callback
    // runs, so the callback may call release() or hold() itself.
    auto answered = std::move(hold->answered);
    hold->answered = nullptr;
    hold->limit.cancel();
    if (held) return answered(hold->id);
    // The Hold outlives this erase because the caller has its own shared pointer. After undo()
    // marks it released, a late grant is returned rather than kept.
    holds_.erase(hold->id);
    undo(*hold);
    answered(Refused{hold->xStatus, hold->problems.join(QStringLiteral("; "))});
}

// Used for a release and for a refusal alike. Whatever was not granted is skipped, and what is
// given back is reset, so a second call does nothing more.
void DesktopKeepAwake::undo(Hold& hold) {
    hold.released = true;
    hold.answered = nullptr;
    hold.limit.cancel();
    if (hold.screenSaverCookie) {
        auto message = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                                      QStringLiteral("UnInhibit"));
        message << *hold.screenSaverCookie;
        session_.call(message, kCallLimitMilliseconds, this, [](const QDBusMessage&) {});
        hold.screenSaverCookie.reset();
    }
    if (hold.idleInhibitor >= 0) {
        ::close(hold.idleInhibitor);
        hold.idleInhibitor = -1;
    }
}

// An id that is unknown, refused or released before is ignored.
void DesktopKeepAwake::release(HoldID id) {
    auto found = holds_.find(id);
    if (found == holds_.end()) return;
    // A shared copy, so that the Hold is still there for undo() once the map has let go of it.
    auto hold = found->second;
    holds_.erase(found);
    undo(*hold);
    // Comes after the erase: the suspension must stay while another hold relies on it.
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
        // A hold released before the bus was connected sends nothing, so there is nothing to take
        // back.
        if (auto held = weak.lock(); !held || held->released) return;
        auto message = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                                      QStringLiteral("Inhibit"));
        message << QStringLiteral("Pelmlight") << reason;
        session_.call(message, kCallLimitMilliseconds, this, [this, weak](const QDBusMessage& reply) {
            // An error and a reply without a cookie are both failures. They count against the hold
            // only while it is still wanted.
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                if (worthLogging(reply))
                    systemLog(QStringLiteral("Pelmlight: the screen saver service refused to hold off: ") +
                              reply.errorMessage());
                if (auto held = weak.lock(); held && !held->released)
                    serviceAnswered(held, false,
                                    QStringLiteral("the screen saver service gave no hold (%1)")
                                        .arg(reply.errorName().isEmpty() ? QStringLiteral("no answer")
                                                                         : reply.errorName()));
                return;
            }
            // Read before the hold is looked up, as it is needed either way: to keep, or to send
            // straight back.
            const uint cookie = reply.arguments().first().toUInt();
            auto held = weak.lock();
            if (held && !held->released) {
                held->screenSaverCookie = cookie;
                serviceAnswered(held, true, {});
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
        // The order is logind's own: what is inhibited, who asks, why, and the mode. "block" holds
        // idle off altogether, where "delay" would only put it off for a while.
        message << QStringLiteral("idle") << QStringLiteral("Pelmlight") << reason << QStringLiteral("block");
        system_.call(message, kCallLimitMilliseconds, this, [this, weak](const QDBusMessage& reply) {
            auto held = weak.lock();
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                if (worthLogging(reply))
                    systemLog(QStringLiteral("Pelmlight: logind refused the idle inhibitor: ") +
                              reply.errorMessage());
                if (held && !held->released)
                    serviceAnswered(held, false,
                                    QStringLiteral("logind gave no idle inhibitor (%1)")
                                        .arg(reply.errorName().isEmpty() ? QStringLiteral("no answer")
                                                                         : reply.errorName()));
                return;
            }
            const auto file = reply.arguments().first().value<QDBusUnixFileDescriptor>();
            // Our copy of the file is closed with the message's when the hold is gone already.
            if (!held || held->released) return;
            // The message closes its descriptor when it goes away, and logind drops the inhibitor
            // once the last copy is closed, so the Hold needs a duplicate. It stays at -1 when the
            // file is invalid or dup() fails.
            if (file.isValid()) held->idleInhibitor = ::dup(file.fileDescriptor());
            if (held->idleInhibitor >= 0) {
                serviceAnswered(held, true, {});
            } else {
                serviceAnswered(held, false, QStringLiteral("logind's inhibitor file could not be kept"));
            }
        });
    });
}

}  // namespace pelm::linux_desktop

namespace pelm {

// Made on first use and never deleted, so it stays usable while other static objects are being
// destroyed at exit.
KeepAwake& KeepAwake::shared() {
    static auto* keepAwake = new linux_desktop::DesktopKeepAwake(linux_desktop::AsyncBus::session(),
                                                                 linux_desktop::AsyncBus::system());
    return *keepAwake;
}

}  // namespace pelm
