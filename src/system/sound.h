#pragma once

// The light's three sounds. `Sound` honours the user's sound switch and finds each file in the bundle
// once; `BackgroundPlayer` loads and plays them on a serial queue of its own, so the main thread only
// hands over a path.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/audio_output.h"
#include "platform/bundle.h"
#include "platform/serial_queue.h"

namespace pelm {

class Settings;

// Set by the first-pull measurement: each play prints how long it held the main thread.
inline bool measureSoundTiming = false;

class BackgroundPlayer {
  public:
    explicit BackgroundPlayer(AudioOutput& output = AudioOutput::shared());
    // Runs what is queued first.
    ~BackgroundPlayer();
    BackgroundPlayer(const BackgroundPlayer&) = delete;
    BackgroundPlayer& operator=(const BackgroundPlayer&) = delete;

    // Returns at once; the sound starts on the queue.
    void play(const QString& path);
    // Gets the file's player ready on the queue.
    void prepare(const QString& path);
    // Blocks until what was asked so far has been done; for tests and measurements.
    void waitUntilIdle() { queue_.waitUntilIdle(); }

  private:
    // Queue only.
    void playNow(const QString& path);
    AudioPlayer* player(const QString& path);

    AudioOutput& output_;
    std::map<QString, std::unique_ptr<AudioPlayer>> players_;
    // Last, so that it is the first to go: what it still runs uses the players.
    SerialQueue queue_{"site.pelm.sound"};
};

class Sound {
  public:
    enum class Kind { pull, flicker, slotDing };
    static QString kindName(Kind kind);

    explicit Sound(Settings& settings, AudioOutput& output = AudioOutput::shared(),
                   const Bundle& bundle = Bundle::main());

    // Main thread: plays one sound, or nothing when sound is off or the file is missing.
    void play(Kind kind);
    // Main thread: readies the pull sound and the flicker sound chosen now.
    void warmUp();
    // The file of a sound name, found once; nothing when there is none.
    std::optional<QString> url(const QString& name);

    // Called for every sound handed to the player.
    std::function<void()> onPlay;

    BackgroundPlayer& player() { return player_; }

  private:
    QString nameOf(Kind kind) const;

    Settings& settings_;
    const Bundle& bundle_;
    std::map<QString, QString> urls_;
    std::set<QString> missing_;
    BackgroundPlayer player_;
};

}  // namespace pelm
