#pragma once

// Short sounds through PulseAudio's sample cache: each sound is uploaded to the server once and then
// played by name, so that a play sends one small request and the server mixes the sound whole from its
// first frame. PulseAudio's own thread runs the connection and sleeps while nothing happens; the callers'
// thread waits, with a limit, only to connect and to upload. Without a server every play is silent and
// tries to connect again, so the sounds come back with the server.

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio_output.h"
#include "platform/sound_file.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

namespace pelm::linux_desktop {

class PulseOutput final : public AudioOutput {
  public:
    // `server` as PulseAudio names servers; nothing for the environment's.
    explicit PulseOutput(std::optional<QString> server = std::nullopt);
    ~PulseOutput() override;

    std::unique_ptr<AudioPlayer> player(const QString& path) override;

    // What players use, on their one thread.
    struct Playing {
        std::uint32_t index = UINT32_MAX;  // the server's stream of the latest play
        std::uint64_t connection = 0;
        pa_operation* starting = nullptr;  // the latest play, until the server has answered
        pa_threaded_mainloop* loop = nullptr;
    };
    // The number of the connection, made anew when there is none; 0 when none could be made in time.
    // Each new connection has a new number.
    std::uint64_t connect(double limitSeconds);
    bool upload(const QString& name, const DecodedSound& sound, double limitSeconds);
    // Stops the sound's latest play when it is still going, then plays it again.
    void play(const QString& name, double volume, Playing& playing);
    // Before a player goes: no answer may reach it afterwards.
    void forget(Playing& playing);

    static constexpr double kConnectLimitSeconds = 2;
    static constexpr double kUploadLimitSeconds = 2;
    // How long a play waits to learn which of the server's streams the sound's previous play is.
    static constexpr double kAnswerLimitSeconds = 0.3;

  private:
    enum class State { none, connecting, ready, failed };
    void awaitAnswer(Playing& playing);
    void contextStateChanged();
    void setState(State state);

    std::optional<QByteArray> server_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::uint64_t connection_ = 0;

    std::mutex lock_;
    std::condition_variable changed_;
    State state_ = State::none;
};

}  // namespace pelm::linux_desktop
