#include "platform/linux/pulse_streams.h"

#include <pulse/pulseaudio.h>

#include <map>
#include <mutex>

#include "platform/main_thread.h"

namespace pelm::linux_desktop {

struct PulseStreams::State {
    std::mutex lock;
    std::map<uint32_t, std::pair<QString, bool>> streams;  // index: (name, corked)
    std::map<uint32_t, std::pair<QString, bool>> collecting;
    std::function<void()> changed;  // read and cleared on the main thread only
    std::weak_ptr<State> self;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    bool refreshAgain = false;
    bool refreshing = false;
    bool stopping = false;
};

namespace {

using State = PulseStreams::State;

void connectContext(State* state);

void notify(State* state) {
    onMainThread(nullptr, [weak = state->self] {
        auto alive = weak.lock();
        if (alive && alive->changed) alive->changed();
    });
}

void refresh(State* state);

void onSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
    auto* state = static_cast<State*>(data);
    if (eol) {
        {
            std::lock_guard guard(state->lock);
            state->streams = std::move(state->collecting);
            state->collecting.clear();
        }
        state->refreshing = false;
        notify(state);
        if (state->refreshAgain) refresh(state);
        return;
    }
    if (!info) return;
    const char* name = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
    if (!name) name = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
    state->collecting[info->index] = {QString::fromUtf8(name ? name : info->name), info->corked != 0};
}

void refresh(State* state) {
    if (state->refreshing) {
        state->refreshAgain = true;
        return;
    }
    state->refreshAgain = false;
    state->refreshing = true;
    state->collecting.clear();
    pa_operation* op = pa_context_get_sink_input_info_list(state->context, onSinkInput, state);
    if (op) {
        pa_operation_unref(op);
    } else {
        state->refreshing = false;
    }
}

void onEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* data) {
    refresh(static_cast<State*>(data));
}

void retryLater(State* state) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(state->loop);
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, 3 * PA_USEC_PER_SEC);
    api->time_new(
        api, &when,
        [](pa_mainloop_api* a, pa_time_event* e, const timeval*, void* data) {
            a->time_free(e);
            connectContext(static_cast<State*>(data));
        },
        state);
}

void onState(pa_context* context, void* data) {
    auto* state = static_cast<State*>(data);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY: {
            pa_context_set_subscribe_callback(context, onEvent, state);
            pa_operation* op =
                pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr);
            if (op) pa_operation_unref(op);
            refresh(state);
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            {
                std::lock_guard guard(state->lock);
                state->streams.clear();
            }
            if (state->context == context) {
                pa_context_unref(state->context);
                state->context = nullptr;
            }
            state->refreshing = false;
            notify(state);
            if (!state->stopping) retryLater(state);
            break;
        }
        default:
            break;
    }
}

void connectContext(State* state) {
    if (state->stopping || state->context) return;
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Pelmlight");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "site.pelm.Pelmlight");
    state->context =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(state->loop), "Pelmlight", props);
    pa_proplist_free(props);
    if (!state->context) return;
    pa_context_set_state_callback(state->context, onState, state);
    // No autospawn: a sound server that is not there is no sound.
    // A server that is not there at all can fail the connection at once, inside this call: then the
    // state callback has already dropped the context and asked to try again later.
    if (pa_context_connect(state->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 && state->context) {
        pa_context_set_state_callback(state->context, nullptr, nullptr);
        pa_context_unref(state->context);
        state->context = nullptr;
        retryLater(state);
    }
}

}  // namespace

PulseStreams::PulseStreams(std::function<void()> changed) : state_(std::make_shared<State>()) {
    state_->changed = std::move(changed);
    state_->self = state_;
    state_->loop = pa_threaded_mainloop_new();
    if (!state_->loop) return;
    pa_threaded_mainloop_lock(state_->loop);
    connectContext(state_.get());
    pa_threaded_mainloop_unlock(state_->loop);
    if (pa_threaded_mainloop_start(state_->loop) < 0) {
        pa_threaded_mainloop_free(state_->loop);
        state_->loop = nullptr;
    }
}

PulseStreams::~PulseStreams() {
    state_->changed = nullptr;
    if (!state_->loop) return;
    pa_threaded_mainloop_lock(state_->loop);
    state_->stopping = true;
    if (state_->context) {
        pa_context_set_state_callback(state_->context, nullptr, nullptr);
        pa_context_disconnect(state_->context);
        pa_context_unref(state_->context);
        state_->context = nullptr;
    }
    pa_threaded_mainloop_unlock(state_->loop);
    pa_threaded_mainloop_stop(state_->loop);
    pa_threaded_mainloop_free(state_->loop);
}

QStringList PulseStreams::playing() const {
    std::lock_guard guard(state_->lock);
    QStringList names;
    for (const auto& [index, stream] : state_->streams) {
        if (!stream.second && !names.contains(stream.first)) names << stream.first;
    }
    return names;
}

}  // namespace pelm::linux_desktop
