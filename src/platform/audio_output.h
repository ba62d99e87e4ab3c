#pragma once

// Short sounds through the desktop's sound server. A player belongs to one sound file; players are made
// and used on one worker thread, never on the main thread, since loading and the server may take time.
// Without a server a player is silent, and it sounds again once the server is back.

#include <QString>
#include <memory>

namespace pelm {

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;
    // 0 to 1.
    virtual void setVolume(double volume) = 0;
    // Gets the sound ready for the server, so that playing it starts at once.
    virtual void prepareToPlay() = 0;
    // Plays the sound from its start; when it is still playing, it starts over.
    virtual void playFromStart() = 0;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    static AudioOutput& shared();

    // Nothing when the file cannot be read as a sound.
    virtual std::unique_ptr<AudioPlayer> player(const QString& path) = 0;
};

}  // namespace pelm
