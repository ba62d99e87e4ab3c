#pragma once

// The music players of the desktop (MPRIS on the session bus) and the programs that are playing sound
// (the sound server's streams). Play/Pause goes to one player by name; which one is the caller's rule.
//
// Nothing here waits on the main thread: the bus is reached in the background, every call to a player is
// asynchronous with a time limit, and what is known of the players is kept up to date by their signals.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"

namespace pelm {

struct MediaPlayer {
    enum class Status { playing, paused, stopped, unknown };

    QString busName;       // "org.mpris.MediaPlayer2.mpv"
    QString identity;      // "mpv", as the player names itself
    QString desktopEntry;  // "mpv", its launcher's id without ".desktop"; may be empty
    std::int64_t pid = 0;  // 0 when unknown
    std::optional<QDateTime> launched;
    Status status = Status::unknown;
    // The uptime at which it was last seen starting to play (or playing when first seen).
    std::optional<Seconds> lastPlaying;
};

class MediaPlayers {
  public:
    enum class Outcome {
        sent,         // the player took PlayPause
        noPlayer,     // no player is there to take it
        unreachable,  // the session bus cannot be reached
        failed,       // the player refused, or did not answer in time
    };
    struct Result {
        Outcome outcome = Outcome::failed;
        QString player;   // the player's identity, when one was asked
        QString message;  // the reason of a failure
    };

    virtual ~MediaPlayers() = default;

    // The desktop's, unless a test installed another.
    static MediaPlayers& shared();
    static void install(MediaPlayers* players);

    // Whether the session bus is connected now.
    virtual bool reachable() const = 0;
    // Tries to reach the bus (again) in the background; `onChange` follows when that changes anything.
    virtual void reconnect() = 0;
    // The players as last seen, in the order the bus listed them.
    virtual std::vector<MediaPlayer> players() const = 0;
    // Sends PlayPause to the player of that bus name; `done` runs on the main thread.
    virtual void playPause(const QString& busName, std::function<void(Result)> done) = 0;
    // The names of the programs whose sound streams are playing (not paused) now.
    virtual QStringList playingSound() const = 0;

    // Called on the main thread when the bus, a player or a stream changed.
    std::function<void()> onChange;
};

}  // namespace pelm
