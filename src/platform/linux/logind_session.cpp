/*
 * Follows logind over the system bus and turns what it reports into two flags, asleep and active,
 * with a callback when either changes. Once the bus is connected, watch subscribes to the
 * manager's signals and findSession looks for a session through a chain of asynchronous calls that
 * ends in useSession. That moves the PropertiesChanged subscription to the chosen path, and
 * refreshSession reads the session's properties into setActive. Replies can arrive late, so they
 * are checked against round_ or the path they were asked for before they count.
 */
#include "platform/linux/logind_session.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

namespace pelm::linux_desktop {
namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kCallLimitMilliseconds = 5000;

struct SessionEntry {
    QString id;
    uint uid = 0;
    QString path;
};

// An error reply or one without arguments gives an empty list, which findSession treats like a
// list without a session of ours.
std::vector<SessionEntry> sessionsFromReply(const QDBusMessage& reply) {
    std::vector<SessionEntry> sessions;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return sessions;
    const auto argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        SessionEntry entry;
        QString user, seat;
        QDBusObjectPath path;
        argument.beginStructure();
        // The order must match the fields of logind's structure. User and seat are read only to
        // get past them to the path.
        argument >> entry.id >> entry.uid >> user >> seat >> path;
        argument.endStructure();
        entry.path = path.path();
        sessions.push_back(entry);
    }
    argument.endArray();
    return sessions;
}

}  // namespace

LogindSession::LogindSession(AsyncBus& bus) : bus_(bus) {
    bus_.whenConnected(this, [this](const QDBusConnection& connection) { watch(connection); });
}

void LogindSession::watch(QDBusConnection bus) {
    connection_ = bus;
    listen(bus, kLogin, kLoginPath, kManager, QStringLiteral("PrepareForSleep"), this,
           SLOT(prepareForSleep(bool)));
    listen(bus, kLogin, kLoginPath, kManager, QStringLiteral("SessionNew"), this, SLOT(findSession()));
    listen(bus, kLogin, kLoginPath, kManager, QStringLiteral("SessionRemoved"), this, SLOT(findSession()));
    // If logind goes away during a sleep, its PrepareForSleep(false) never comes, so a change of
    // owner resets the flag to awake. The session is looked up afresh for the new owner.
    auto* watcher = new QDBusServiceWatcher(kLogin, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        prepareForSleep(false);
        findSession();
    });
    // The signals tell only of later changes, so the state at the start has to be asked for.
    findSession();
}

void LogindSession::prepareForSleep(bool asleep) {
    if (asleep == asleep_) return;
    // Set before the callback runs, so that a listener that calls asleep() already sees the new
    // value.
    asleep_ = asleep;
    if (onSleepChanged) onSleepChanged(asleep);
}

// Our session: the one the environment names, else the one logind gives for our process, else the first
// of our user's sessions (on the same display when one says so).
void LogindSession::findSession() {
    // Makes the newest search win. If SessionNew arrives while round 3 waits for a reply, round_
    // becomes 4 and the replies to round 3 are dropped, so they can't overwrite the newer result.
    const int round = ++round_;
    const QString named = QString::fromLocal8Bit(qgetenv("XDG_SESSION_ID"));
    auto byPid =
        QDBusMessage::createMethodCall(kLogin, kLoginPath, kManager, QStringLiteral("GetSessionByPID"));
    byPid << static_cast<uint>(getpid());
    auto byName = QDBusMessage::createMethodCall(kLogin, kLoginPath, kManager, QStringLiteral("GetSession"));
    byName << named;
    // The steps are built last to first, as each one captures the next by value. They must be
    // copies, since the replies come after findSession has returned.
    const auto fallback = [this, round] {
        auto list =
            QDBusMessage::createMethodCall(kLogin, kLoginPath, kManager, QStringLiteral("ListSessions"));
        bus_.call(list, kCallLimitMilliseconds, this, [this, round](const QDBusMessage& reply) {
            if (round != round_) return;
            QString chosen;
            for (const auto& entry : sessionsFromReply(reply)) {
                if (entry.uid != getuid()) continue;
                chosen = entry.path;
                break;
            }
            // With no entry for our user id the path is empty, and refreshSession then reports
            // active.
            useSession(chosen);
        });
    };
    const auto byProcess = [this, round, byPid, fallback] {
        bus_.call(byPid, kCallLimitMilliseconds, this, [this, round, fallback](const QDBusMessage& reply) {
            if (round != round_) return;
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                return useSession(reply.arguments().first().value<QDBusObjectPath>().path());
            fallback();
        });
    };
    if (named.isEmpty()) return byProcess();
    bus_.call(byName, kCallLimitMilliseconds, this, [this, round, byProcess](const QDBusMessage& reply) {
        if (round != round_) return;
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return useSession(reply.arguments().first().value<QDBusObjectPath>().path());
        byProcess();
    });
}

void LogindSession::useSession(const QString& path) {
    // An unchanged path keeps its subscription, but the properties are still read again below, as
    // a restarted logind may hold other values.
    if (path != sessionPath_ && connection_) {
        if (!sessionPath_.isEmpty())
            connection_->disconnect(kLogin, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"),
                                    this, SLOT(refreshSession()));
        if (!path.isEmpty())
            listen(*connection_, kLogin, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                   SLOT(refreshSession()));
        sessionPath_ = path;
    }
    refreshSession();
}

void LogindSession::refreshSession() {
    // Without a session of ours there is nobody to lock.
    if (sessionPath_.isEmpty()) return setActive(true);
    const QString path = sessionPath_;
    bus_.call(getAllProperties(kLogin, path, kSession), kCallLimitMilliseconds, this,
              [this, path](const QDBusMessage& reply) {
                  // useSession may have moved to another session while the call was under way.
                  if (path != sessionPath_) return;
                  const QVariantMap properties = propertiesFromReply(reply);
                  // A reply without properties leaves the last known state as it was.
                  if (properties.isEmpty()) return;
                  // A missing property counts towards active: Active defaults to true and
                  // LockedHint to false. A session with Active true and LockedHint true gives
                  // false.
                  const bool active = properties.value(QStringLiteral("Active"), true).toBool();
                  const bool locked = properties.value(QStringLiteral("LockedHint"), false).toBool();
                  setActive(active && !locked);
              });
}

void LogindSession::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (onActiveChanged) onActiveChanged(active);
}

}  // namespace pelm::linux_desktop

namespace pelm {

SessionWatch& SessionWatch::shared() {
    // Built on the first call and never deleted, so no destructor runs at exit.
    static auto* watch = new linux_desktop::LogindSession(linux_desktop::AsyncBus::system());
    return *watch;
}

}  // namespace pelm
