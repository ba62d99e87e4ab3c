/*
 * Declares the player list as its own D-Bus receiver on the session bus. Its entries live in a map
 * whose elements keep their address until erased, which lets a found entry be passed on by pointer
 * or reference within one callback.
 */
#pragma once

// The music players on the session bus (MPRIS), as `MediaPlayers`, with the sound server's streams.

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <map>
#include <memory>

#include "platform/linux/async_bus.h"
#include "platform/linux/pulse_streams.h"
#include "platform/media_players.h"

namespace pelm::linux_desktop {

class MprisPlayers final : public QObject, public MediaPlayers {
    Q_OBJECT
  public:
    explicit MprisPlayers(AsyncBus& bus);
    ~MprisPlayers() override;

    bool reachable() const override;
    void reconnect() override;
    std::vector<MediaPlayer> players() const override;
    void playPause(const QString& busName, std::function<void(Result)> done) override;
    QStringList playingSound() const override;

    // Time limits of the calls to a player and to the bus.
    static constexpr int callMilliseconds = 2000;

  private Q_SLOTS:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void propertiesChanged(const QDBusMessage& message);

  private:
    struct Known {
        MediaPlayer player;
        // Empty until the owner is known; matches signals to the entry.
        QString uniqueName;
        // Rises with each added entry, so it tells two runs of a player under one bus name apart.
        std::uint64_t order = 0;
    };

    void busStateChanged();
    void listPlayers();
    void addPlayer(const QString& busName, const QString& uniqueName);
    void setStatus(Known& known, const QString& status);
    void changed();
    Known* byUniqueName(const QString& unique);

    AsyncBus& bus_;
    bool subscribed_ = false;
    // Name of the connection that holds the subscriptions; a different name means they must be
    // made again.
    QString subscribedTo_;
    std::unique_ptr<QDBusServiceWatcher> names_;
    // The reachability last reported, so that only a flip is passed on.
    bool wasReachable_ = false;
    std::map<QString, Known> known_;
    std::uint64_t nextOrder_ = 0;
    std::unique_ptr<PulseStreams> streams_;
};

}  // namespace pelm::linux_desktop
