/*
 * Plays short sounds by storing them in the PulseAudio server's sample cache and then asking for
 * them by name. A player first makes sure of a connection, uploads its sound if this connection
 * has not had it, and then calls play(), which stops the sound's previous play. PulseAudio's
 * callbacks run on its own thread: its loop lock guards the context, streams and operations, while
 * lock_ guards the state that connect() waits for. Where both are needed the loop lock is taken
 * first, and connect() and upload() wait for their results only after releasing it.
 */
#include "platform/linux/pulse_output.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <chrono>

namespace pelm::linux_desktop {
namespace {

std::optional<pa_sample_format_t> pulseFormat(DecodedSound::Format format) {
    using F = DecodedSound::Format;
    switch (format) {
        case F::u8:
            return PA_SAMPLE_U8;
        case F::s16le:
            return PA_SAMPLE_S16LE;
        case F::s16be:
            return PA_SAMPLE_S16BE;
        case F::s24le:
            return PA_SAMPLE_S24LE;
        case F::s24be:
            return PA_SAMPLE_S24BE;
        case F::s32le:
            return PA_SAMPLE_S32LE;
        case F::s32be:
            return PA_SAMPLE_S32BE;
        case F::float32le:
            return PA_SAMPLE_FLOAT32LE;
        case F::float32be:
            return PA_SAMPLE_FLOAT32BE;
    }
    // Reached by a value that no case names; player() then returns no player.
    return std::nullopt;
}

// The lock of PulseAudio's thread, held for a scope.
class Locked {
  public:
    // PulseAudio runs its callbacks with this lock already held, so a callback must not make a
    // Locked.
    explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Locked() { pa_threaded_mainloop_unlock(loop_); }
    // A copy would unlock a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

  private:
    pa_threaded_mainloop* loop_;
};

// One upload in flight. It owns its copy of the sound and deletes itself when the stream ends, so that a
// caller who stopped waiting leaves nothing dangling.
struct Upload {
    QByteArray frames;
    // Shared by the waiting caller and the callback, so it lives until both are finished,
    // whichever comes last.
    struct Result {
        std::mutex lock;
        std::condition_variable changed;
        std::optional<bool> done;
        void finish(bool ok) {
            {
                const std::lock_guard guard(lock);
                done = ok;
            }
            // Notified after the lock is released, so the woken waiter does not run straight into
            // it.
            changed.notify_all();
        }
    };
    std::shared_ptr<Result> result = std::make_shared<Result>();

    // Runs on PulseAudio's thread with the loop lock held.
    static void stateChanged(pa_stream* stream, void* data) {
        auto* upload = static_cast<Upload*>(data);
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                if (pa_stream_write(stream, upload->frames.constData(),
                                    static_cast<size_t>(upload->frames.size()), nullptr, 0,
                                    PA_SEEK_RELATIVE) < 0 ||
                    pa_stream_finish_upload(stream) < 0) {
                    // Set before disconnecting, because a disconnected stream also ends as
                    // terminated and would otherwise pass for a finished upload.
                    upload->failed = true;
                    pa_stream_disconnect(stream);
                }
                return;
            case PA_STREAM_TERMINATED:
            case PA_STREAM_FAILED: {
                // A finished upload terminates the stream; any other end fails it.
                const bool ok = pa_stream_get_state(stream) == PA_STREAM_TERMINATED &&
                                upload->frames.size() > 0 && !upload->failed;
                upload->result->finish(ok);
                // The callback is removed first, since its data pointer is about to be deleted.
                pa_stream_set_state_callback(stream, nullptr, nullptr);
                pa_stream_unref(stream);
                // Nothing may use the upload after this; the caller holds only the result.
                delete upload;
                return;
            }
            default:
                return;
        }
    }
    bool failed = false;
};

class PulsePlayer final : public AudioPlayer {
  public:
    PulsePlayer(PulseOutput& output, QString name, DecodedSound sound)
        : output_(output), name_(std::move(name)), sound_(std::move(sound)) {}
    // PulseAudio may still hold the address of playing_ for an answer to come, so that request is
    // cancelled before the member goes away.
    ~PulsePlayer() override { output_.forget(playing_); }

    // Only stored: it takes effect at the next play, not on one already sounding.
    void setVolume(double volume) override { volume_ = std::clamp(volume, 0.0, 1.0); }

    // Connects and uploads ahead of time, so the first play need not wait for either. A failure is
    // not reported; playFromStart() simply tries again.
    void prepareToPlay() override { ready(); }

    void playFromStart() override {
        if (!ready()) return;
        output_.play(name_, volume_, playing_);
    }

  private:
    // Uploaded on the current connection: once per connection, since a new server has an empty cache.
    bool ready() {
        const std::uint64_t connection = output_.connect(PulseOutput::kConnectLimitSeconds);
        if (connection == 0) return false;
        // Connection numbers start at 1, so the initial 0 matches none. A sound uploaded on
        // connection 1 is sent again once connect() returns 2.
        if (uploadedOn_ == connection) return true;
        // After a failure or a timeout uploadedOn_ keeps its old value, and the next call uploads
        // again.
        if (!output_.upload(name_, sound_, PulseOutput::kUploadLimitSeconds)) return false;
        uploadedOn_ = connection;
        return true;
    }

    PulseOutput& output_;
    QString name_;
    DecodedSound sound_;
    double volume_ = 1;
    std::uint64_t uploadedOn_ = 0;
    PulseOutput::Playing playing_;
};

}  // namespace

PulseOutput::PulseOutput(std::optional<QString> server) {
    if (server) server_ = server->toUtf8();
}

PulseOutput::~PulseOutput() {
    if (!loop_) return;
    {
        Locked locked(loop_);
        if (context_) {
            // Removed before the disconnect, whose change of state would otherwise call back into
            // an object being destroyed.
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }
    // The lock must be free by now: stopping waits for PulseAudio's thread to end, and that thread
    // needs the lock to get there.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

std::unique_ptr<AudioPlayer> PulseOutput::player(const QString& path) {
    auto sound = readSoundFile(path);
    // An unreadable file or a format that PulseAudio lacks is found here, before there is a
    // player.
    if (!sound || !pulseFormat(sound->format)) return nullptr;
    // The server's cache is shared by every program: the name says whose sound it is and which.
    const QByteArray digest =
        QCryptographicHash::hash(sound->frames, QCryptographicHash::Sha1).toHex().left(10);
    const QString name = QStringLiteral("pelmlight-%1-%2")
                             .arg(QFileInfo(path).completeBaseName(), QString::fromLatin1(digest));
    return std::make_unique<PulsePlayer>(*this, name, std::move(*sound));
}

void PulseOutput::setState(State state) {
    {
        const std::lock_guard guard(lock_);
        state_ = state;
    }
    changed_.notify_all();
}

// Called on PulseAudio's thread with the loop lock held. The steps between connecting and ready
// are ignored, so the state stays at connecting until there is a result.
void PulseOutput::contextStateChanged() {
    switch (pa_context_get_state(context_)) {
        case PA_CONTEXT_READY:
            return setState(State::ready);
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            setState(State::failed);
            // A play that awaits an answer must not wait for a connection that is gone.
            pa_threaded_mainloop_signal(loop_, 0);
            return;
        default:
            return;
    }
}

// Returns the number of the current connection, or 0 when there is none within the limit. The
// first call starts the thread.
std::uint64_t PulseOutput::connect(double limitSeconds) {
    if (!loop_) {
        loop_ = pa_threaded_mainloop_new();
        pa_threaded_mainloop_set_name(loop_, "pelm-pulse");
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_free(loop_);
            // Back to null, so that the next call starts afresh and the other methods see that
            // there is no loop.
            loop_ = nullptr;
            return 0;
        }
    }
    {
        Locked locked(loop_);
        State state;
        {
            const std::lock_guard guard(lock_);
            state = state_;
        }
        if (state == State::ready) return connection_;
        // A failed context cannot be connected again, so it is dropped and a new one made below.
        // Its callback goes first, so that it cannot change the state of its successor.
        if (state == State::failed && context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        // A context that was still connecting when an earlier call ran out of time is kept, and
        // this call just waits for it again.
        if (!context_) {
            pa_proplist* properties = pa_proplist_new();
            pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Pelmlight");
            pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "site.pelm.Pelmlight");
            pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
            context_ =
                pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Pelmlight", properties);
            pa_proplist_free(properties);
            if (!context_) return 0;
            // A new number makes stream indexes and uploads from the old connection count as
            // stale.
            ++connection_;
            // Set before pa_context_connect, so that a result reported during that call is not
            // overwritten.
            setState(State::connecting);
            pa_context_set_state_callback(
                context_,
                [](pa_context*, void* self) { static_cast<PulseOutput*>(self)->contextStateChanged(); },
                this);
            // Never start a server of our own: the desktop decides whether there is sound.
            if (pa_context_connect(context_, server_ ? server_->constData() : nullptr, PA_CONTEXT_NOAUTOSPAWN,
                                   nullptr) < 0) {
                // The context stays in place; the next call finds it failed and replaces it.
                setState(State::failed);
                return 0;
            }
        }
    }
    // The loop lock was released at the end of the block above. PulseAudio's thread needs it to
    // report the state, so waiting with it held would run out the limit.
    std::unique_lock guard(lock_);
    const auto limit = std::chrono::duration<double>(std::max(0.0, limitSeconds));
    // The state is tested before sleeping, so a result that came in already is not missed. A
    // negative limit counts as zero.
    changed_.wait_for(guard, limit, [this] { return state_ != State::connecting; });
    if (state_ != State::ready) return 0;
    return connection_;
}

bool PulseOutput::upload(const QString& name, const DecodedSound& sound, double limitSeconds) {
    const auto format = pulseFormat(sound.format);
    if (!format || !loop_) return false;
    pa_sample_spec spec{*format, static_cast<std::uint32_t>(sound.rate),
                        static_cast<std::uint8_t>(sound.channels)};
    // Rates and channel counts that PulseAudio does not accept are turned away before anything is
    // allocated.
    if (!pa_sample_spec_valid(&spec)) return false;
    auto* job = new Upload;
    job->frames = sound.frames;
    // Taken while the job surely exists: once the lock below is released, the callback may delete
    // it at any moment.
    auto result = job->result;
    {
        Locked locked(loop_);
        // Checked again under the lock, as the connection may have dropped since connect()
        // returned.
        if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) {
            delete job;
            return false;
        }
        pa_stream* stream = pa_stream_new(context_, name.toUtf8().constData(), &spec, nullptr);
        if (!stream) {
            delete job;
            return false;
        }
        pa_stream_set_state_callback(stream, Upload::stateChanged, job);
        if (pa_stream_connect_upload(stream, static_cast<size_t>(job->frames.size())) < 0) {
            // The upload never began, so no callback will free the job; it is detached from the
            // stream and deleted here.
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            delete job;
            return false;
        }
    }
    std::unique_lock guard(result->lock);
    const auto limit = std::chrono::duration<double>(std::max(0.0, limitSeconds));
    result->changed.wait_for(guard, limit, [&] { return result->done.has_value(); });
    // No result in time gives false, though the upload goes on by itself and cleans up when its
    // stream ends.
    return result->done.value_or(false);
}

// The caller must keep playing at the same address until the answer has come or forget() has run,
// because the callback writes into it.
void PulseOutput::play(const QString& name, double volume, Playing& playing) {
    if (!loop_) return;
    Locked locked(loop_);
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) return;
    // Only for a play on this connection; an index from an earlier one means nothing to the
    // present server.
    if (playing.connection == connection_) awaitAnswer(playing);
    // The server runs requests in order: the old play ends before the new one begins.
    if (playing.connection == connection_ && playing.index != PA_INVALID_INDEX) {
        if (auto* stop = pa_context_kill_sink_input(context_, playing.index, nullptr, nullptr))
            pa_operation_unref(stop);
    }
    playing.connection = connection_;
    // Cleared before the new request, so that the finished play's index is not stopped again if no
    // answer arrives.
    playing.index = PA_INVALID_INDEX;
    playing.loop = loop_;
    if (playing.starting) pa_operation_unref(playing.starting);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    // The answer names the server's stream of this play, which the next play of the sound stops.
    playing.starting = pa_context_play_sample_with_proplist(
        context_, name.toUtf8().constData(), nullptr, pa_sw_volume_from_linear(volume), properties,
        [](pa_context*, uint32_t index, void* data) {
            auto* answered = static_cast<Playing*>(data);
            answered->index = index;
            // Wakes awaitAnswer(), which may be sleeping on this loop.
            pa_threaded_mainloop_signal(answered->loop, 0);
        },
        &playing);
    pa_proplist_free(properties);
}

// A sound asked for again straight away may not know its previous play's stream yet; without it that
// play could not be stopped, so the answer is awaited, briefly. Called with PulseAudio's lock held.
void PulseOutput::awaitAnswer(Playing& playing) {
    // Nothing to wait for if there was no play yet or its answer is in.
    if (!playing.starting || pa_operation_get_state(playing.starting) != PA_OPERATION_RUNNING) return;
    struct Limit {
        pa_threaded_mainloop* loop = nullptr;
        bool passed = false;
    } limit{loop_};
    // pa_threaded_mainloop_wait has no limit of its own, so a timer sets passed and signals the
    // loop.
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + static_cast<pa_usec_t>(kAnswerLimitSeconds * PA_USEC_PER_SEC),
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
            auto* expired = static_cast<Limit*>(data);
            expired->passed = true;
            pa_threaded_mainloop_signal(expired->loop, 0);
        },
        &limit);
    // The wait gives up the lock while it sleeps, which lets the answer's callback run. Other
    // events signal the same loop, so each wake-up checks the conditions again; a lost connection
    // ends the wait too.
    while (!limit.passed && pa_operation_get_state(playing.starting) == PA_OPERATION_RUNNING &&
           pa_context_get_state(context_) == PA_CONTEXT_READY)
        pa_threaded_mainloop_wait(loop_);
    // The timer points at limit on this stack frame, so it is freed before returning, whether or
    // not it fired.
    if (timer) pa_threaded_mainloop_get_api(loop_)->time_free(timer);
}

void PulseOutput::forget(Playing& playing) {
    if (!loop_ || !playing.starting) return;
    Locked locked(loop_);
    // Once cancelled under the lock, the callback no longer runs, and the owner may free playing.
    pa_operation_cancel(playing.starting);
    pa_operation_unref(playing.starting);
    playing.starting = nullptr;
}

}  // namespace pelm::linux_desktop

namespace pelm {

AudioOutput& AudioOutput::shared() {
    // Made on first use and never deleted, so the destructor does not run at exit and a player
    // destroyed late can still call forget().
    static auto* output = new linux_desktop::PulseOutput();
    return *output;
}

}  // namespace pelm
