/*
 * Keeps a list of the MPRIS players on the session bus and calls changed when the list, a name or
 * a status moves. busStateChanged subscribes to the signals and has listPlayers find the players
 * that already run. addPlayer makes an entry at once and fills it in from several asynchronous
 * calls; later signals update or erase it. Entries are keyed by bus name and carry an order
 * number, by which a late reply can tell whether its entry is still the same one. playPause sends
 * its call to the player and leaves the status to the signals.
 */
#include "platform/linux/mpris_players.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <algorithm>

#include "platform/linux/process_info.h"
#include "platform/main_thread.h"

namespace pelm {

namespace {
// Takes the place of the desktop's players while set. The pointer is not owned, so whoever
// installs it must keep the object alive.
MediaPlayers* installedPlayers = nullptr;
}

MediaPlayers& MediaPlayers::shared() {
    // Checked first, so that with a replacement installed from the start the session bus object is
    // never built.
    if (installedPlayers) return *installedPlayers;
    static auto* desktop = new linux_desktop::MprisPlayers(linux_desktop::AsyncBus::session());
    return *desktop;
}

void MediaPlayers::install(MediaPlayers* players) {
    installedPlayers = players;
}

namespace linux_desktop {
namespace {

const QString mprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QDBusMessage busCall(const QString& method, const QVariantList& arguments) {
    auto m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), method);
    m.setArguments(arguments);
    return m;
}

// Property values can come wrapped in a QDBusVariant, which has to be opened before toString gives
// the text. Other values pass through unchanged.
QVariant plain(const QVariant& v) {
    return v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>()
               ? v.value<QDBusVariant>().variant()
               : v;
}

}  // namespace

MprisPlayers::MprisPlayers(AsyncBus& bus) : bus_(bus) {
    connect(&bus_, &AsyncBus::stateChanged, this, &MprisPlayers::busStateChanged);
    streams_ = std::make_unique<PulseStreams>([this] { changed(); });
    // A bus that is already connected may send no further stateChanged, so the first subscription
    // is made directly.
    if (bus_.connected()) {
        busStateChanged();
    } else {
        bus_.connectInBackground();
    }
}

MprisPlayers::~MprisPlayers() = default;

bool MprisPlayers::reachable() const {
    return bus_.connected();
}

void MprisPlayers::reconnect() {
    bus_.connectInBackground();
}

void MprisPlayers::changed() {
    if (onChange) onChange();
}

void MprisPlayers::busStateChanged() {
    const bool now = bus_.connected();
    // A new connection (after the bus came back) needs its own subscriptions.
    if (now && subscribedTo_ != bus_.connection()->name()) subscribed_ = false;
    if (now && !subscribed_) {
        auto connection = *bus_.connection();
        subscribedTo_ = connection.name();
        // Entries from the old connection hold outdated unique names, and listPlayers would skip
        // their bus names as already known.
        known_.clear();
        // Only the players' names: every other program that joins or leaves the bus would wake the light.
        names_ = std::make_unique<QDBusServiceWatcher>(QStringLiteral("org.mpris.MediaPlayer2*"), connection,
                                                       QDBusServiceWatcher::WatchForOwnerChange);
        connect(names_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                &MprisPlayers::nameOwnerChanged);
        // No sender is named: naming one would make Qt look up its owner and wait for the answer.
        listen(connection, QString(), mprisPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
               this, SLOT(propertiesChanged(QDBusMessage)));
        subscribed_ = true;
        // Asked after subscribing: a player that starts in between is announced by the signal, and
        // one found both ways is skipped by the known_ check in listPlayers.
        listPlayers();
    }
    if (!now) {
        subscribed_ = false;
        known_.clear();
    }
    // Listeners hear of the connection only when reachability flips, not on each state change of
    // the bus.
    if (now != wasReachable_) {
        wasReachable_ = now;
        changed();
    }
}

void MprisPlayers::listPlayers() {
    bus_.call(busCall(QStringLiteral("ListNames"), {}), callMilliseconds, this,
              [this](const QDBusMessage& reply) {
                  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
                  for (const QString& name : reply.arguments().first().toStringList()) {
                      // ListNames gives no owners, so the unique name is passed empty and
                      // addPlayer asks for it.
                      if (name.startsWith(mprisPrefix) && !known_.count(name)) addPlayer(name, QString());
                  }
              });
}

void MprisPlayers::addPlayer(const QString& busName, const QString& uniqueName) {
    Known& known = known_[busName];
    known.player.busName = busName;
    known.player.identity = busName.mid(mprisPrefix.size()).section(QLatin1Char('.'), 0, 0);
    known.uniqueName = uniqueName;
    // The number is not reused. It sorts players() and also marks this one entry for the replies
    // below.
    known.order = nextOrder_++;
    changed();

    // Looks the entry up again for each reply instead of keeping a pointer, which would dangle
    // after an erase. If a player with order 4 quits and returns under the same name as 7, replies
    // meant for 4 find no match and are dropped.
    auto stillThere = [this, busName](const std::uint64_t order) -> Known* {
        auto it = known_.find(busName);
        return it != known_.end() && it->second.order == order ? &it->second : nullptr;
    };
    const std::uint64_t order = known.order;
    auto getAll = [busName](const QString& interface) {
        auto m =
            QDBusMessage::createMethodCall(busName, mprisPath, propertiesInterface, QStringLiteral("GetAll"));
        m.setArguments({interface});
        return m;
    };
    // The state is asked once the sender's unique name is known, so that no change signal in between
    // is missed for want of knowing whose it is.
    auto queryStatus = [this, stillThere, order, getAll] {
        bus_.call(getAll(playerInterface), callMilliseconds, this,
                  [this, stillThere, order](const QDBusMessage& reply) {
                      Known* k = stillThere(order);
                      if (!k) return;
                      const QVariantMap props = propertiesFromReply(reply);
                      if (props.contains(QStringLiteral("PlaybackStatus")))
                          setStatus(*k, plain(props.value(QStringLiteral("PlaybackStatus"))).toString());
                  });
    };
    // A player announced by nameOwnerChanged comes with its owner, so its status can be asked for
    // right away. One from listPlayers needs GetNameOwner first.
    if (uniqueName.isEmpty()) {
        bus_.call(busCall(QStringLiteral("GetNameOwner"), {busName}), callMilliseconds, this,
                  [stillThere, order, queryStatus](const QDBusMessage& reply) {
                      if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
                      Known* k = stillThere(order);
                      if (!k) return;
                      // Signals carry the sender's unique name, so from here on byUniqueName can
                      // match them to this entry.
                      k->uniqueName = reply.arguments().first().toString();
                      queryStatus();
                  });
    } else {
        queryStatus();
    }
    // This question goes to the bus itself, so it doesn't depend on the player answering.
    bus_.call(busCall(QStringLiteral("GetConnectionUnixProcessID"), {busName}), callMilliseconds, this,
              [stillThere, order](const QDBusMessage& reply) {
                  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
                  if (Known* k = stillThere(order)) {
                      k->player.pid = reply.arguments().first().toLongLong();
                      k->player.launched = processStartTime(k->player.pid);
                  }
              });
    // Independent of the status query, so the two replies may come in either order. A property the
    // player doesn't offer leaves the field as it was, such as the identity taken from the bus
    // name.
    bus_.call(getAll(rootInterface), callMilliseconds, this,
              [this, stillThere, order](const QDBusMessage& reply) {
                  Known* k = stillThere(order);
                  if (!k) return;
                  const QVariantMap props = propertiesFromReply(reply);
                  if (props.contains(QStringLiteral("Identity")))
                      k->player.identity = plain(props.value(QStringLiteral("Identity"))).toString();
                  if (props.contains(QStringLiteral("DesktopEntry")))
                      k->player.desktopEntry = plain(props.value(QStringLiteral("DesktopEntry"))).toString();
                  changed();
              });
}

// Maps the MPRIS text to the enum; a text outside the three known ones, the empty one included,
// becomes unknown.
void MprisPlayers::setStatus(Known& known, const QString& status) {
    const auto before = known.player.status;
    if (status == QLatin1String("Playing")) {
        known.player.status = MediaPlayer::Status::playing;
    } else if (status == QLatin1String("Paused")) {
        known.player.status = MediaPlayer::Status::paused;
    } else if (status == QLatin1String("Stopped")) {
        known.player.status = MediaPlayer::Status::stopped;
    } else {
        known.player.status = MediaPlayer::Status::unknown;
    }
    // Stamped only on the step into playing, so a repeated "Playing" doesn't move the time. It is
    // set before changed() so that a listener reads the new value.
    if (known.player.status == MediaPlayer::Status::playing && before != MediaPlayer::Status::playing)
        known.player.lastPlaying = Clock::shared().uptime();
    if (known.player.status != before) changed();
}

// The pointer holds only until the entry is erased, so it must not be kept for a later callback.
// Entries that still wait for their owner have an empty unique name and don't match a real sender.
MprisPlayers::Known* MprisPlayers::byUniqueName(const QString& unique) {
    for (auto& [name, known] : known_) {
        if (known.uniqueName == unique) return &known;
    }
    return nullptr;
}

void MprisPlayers::nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner) {
    if (!name.startsWith(mprisPrefix)) return;
    // A name can pass straight from one owner to another, with both arguments filled. The old
    // entry then goes first and the new owner gets a fresh one with its own order, which shuts out
    // replies meant for the old one.
    if (!oldOwner.isEmpty()) {
        if (known_.erase(name)) changed();
    }
    if (!newOwner.isEmpty()) addPlayer(name, newOwner);
}

void MprisPlayers::propertiesChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // The subscription names no sender, so signals about other interfaces at this path arrive too.
    // The first argument is the interface, the second the map of changed values.
    if (args.size() < 2 || args[0].toString() != playerInterface) return;
    Known* known = byUniqueName(message.service());
    if (!known) return;
    QVariantMap props;
    // A nested map usually arrives still marshalled as a QDBusArgument and has to be unpacked.
    if (args[1].canConvert<QDBusArgument>()) {
        props = qdbus_cast<QVariantMap>(args[1].value<QDBusArgument>());
    } else {
        props = args[1].toMap();
    }
    // A signal without PlaybackStatus, such as one for a new track, changes nothing here.
    if (props.contains(QStringLiteral("PlaybackStatus")))
        setStatus(*known, plain(props.value(QStringLiteral("PlaybackStatus"))).toString());
}

std::vector<MediaPlayer> MprisPlayers::players() const {
    // The map is sorted by bus name, so the entries are put in the order in which they were added.
    std::vector<const Known*> order;
    for (const auto& [name, known] : known_) order.push_back(&known);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::vector<MediaPlayer> result;
    result.reserve(order.size());
    for (const auto* k : order) result.push_back(k->player);
    return result;
}

// With the bus down, done runs before this method returns; otherwise it runs with the reply, so
// callers must cope with both.
void MprisPlayers::playPause(const QString& busName, std::function<void(Result)> done) {
    assertMainThread();
    auto it = known_.find(busName);
    // Copied now, because the player may have left known_ by the time of the reply. An unknown
    // player goes by its bus name.
    const QString identity = it != known_.end() ? it->second.player.identity : busName;
    if (!bus_.connected()) {
        done({Outcome::unreachable, identity, QStringLiteral("the session bus cannot be reached")});
        return;
    }
    auto m = QDBusMessage::createMethodCall(busName, mprisPath, playerInterface, QStringLiteral("PlayPause"));
    bus_.call(m, callMilliseconds, this, [identity, done](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage) {
            // Means that the player answered the call. Its status in known_ moves only with a
            // PropertiesChanged signal.
            done({Outcome::sent, identity, {}});
        } else {
            done({Outcome::failed, identity,
                  reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()});
        }
    });
}

QStringList MprisPlayers::playingSound() const {
    return streams_ ? streams_->playing() : QStringList();
}

}  // namespace linux_desktop
}  // namespace pelm
