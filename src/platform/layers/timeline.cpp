/*
 * Keeps a list of watched layers and decides when to look at them next. reschedule() scans their
 * animations and sets two wake sources, the frame link and a single timer, both of which lead to
 * tick(). A tick finishes what has ended, tells the layers that need a new frame, drops layers
 * left without animations and then reschedules. While it runs, ticking_ holds off nested ticks,
 * rescheduling and list removal.
 */
#include "platform/layers/timeline.h"

#include <algorithm>

#include "platform/layers/layer.h"

namespace pelm::detail {

Timeline& Timeline::shared() {
    static auto* timeline = new Timeline;  // never destroyed: layers may outlive static destruction order
    return *timeline;
}

Timeline::Timeline() : frames_([this](Seconds) { tick(); }) {}

void Timeline::watch(Layer* layer) {
    if (!layer->watched_) {
        layer->watched_ = true;
        layers_.push_back(layer);
    }
    // Needed for a layer already in the list too, since its animations may now call for an earlier
    // wake-up.
    reschedule();
}

void Timeline::unwatch(Layer* layer) {
    if (!layer->watched_) return;
    layer->watched_ = false;
    auto found = std::find(layers_.begin(), layers_.end(), layer);
    if (found != layers_.end()) {
        // During a tick the slot is only emptied, because erasing would shift the entries and make
        // the loop skip one.
        if (ticking_) {
            *found = nullptr;
        } else {
            layers_.erase(found);
        }
    }
    reschedule();
}

void Timeline::reschedule() {
    if (ticking_) return;  // the tick decides when it ends
    Clock& clock = Clock::shared();
    const Seconds now = clock.uptime();
    bool framesNeeded = false;
    Seconds next = std::numeric_limits<Seconds>::infinity();
    for (const Layer* layer : layers_) {
        if (!layer) continue;
        int shown = -1;  // looked up once, when needed
        for (const auto& running : layer->animations_) {
            const Seconds begin = running.begin, end = running.end();
            if (now < begin) {
                next = std::min(next, begin);
            } else if (now < end) {
                if (shown < 0) shown = layer->host() ? 1 : 0;
                if (shown) framesNeeded = true;
                // At time 5, animations over 7 to 9 and 4 to 6 give a wake-up at 6; the second
                // also needs frames if its layer has a host.
                next = std::min(next, end);
            } else if (running.animation->removedOnCompletion || !running.reported) {
                next = now;  // over, still to be taken out or told
            }
        }
    }
    frames_.setRunning(framesNeeded);
    if (next == std::numeric_limits<Seconds>::infinity()) {
        wake_.cancel();
        wakeAt_ = next;
        wakeClock_ = nullptr;
        return;
    }
    // An equal wake-up on the same clock is kept; a replaced shared clock forces a new one.
    if (wake_.pending() && wakeAt_ == next && wakeClock_ == &clock) return;
    wakeAt_ = next;
    wakeClock_ = &clock;
    wake_ = clock.schedule(std::max(0.0, next - now), [this] { tick(); });
}

void Timeline::tick() {
    if (ticking_) return;
    const Seconds now = Clock::shared().uptime();
    ticking_ = true;
    // Indexed, with the size read each round, because watch() may append and reallocate the list
    // while callbacks run.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer* layer = layers_[i];
        if (!layer) continue;
        layer->finishAnimationsEndedBy(now);
        // Ask for a frame where something moves now, or began or ended since the last tick.
        for (const auto& running : layer->animations_) {
            const Seconds begin = running.begin, end = running.end();
            const bool moving = begin <= now && now < end;
            // Catches edges that fall between ticks: with ticks at 1.0 and 1.2, an animation from
            // 1.05 to 1.15 that stays on its layer still gets a frame.
            const bool crossed = (lastTick_ < begin && begin <= now) || (lastTick_ < end && end <= now);
            if (moving || crossed) layer->animationsChanged(*running.animation);
        }
        if (layer->animations_.empty() && layer->watched_) {
            layer->watched_ = false;
            layers_[i] = nullptr;
        }
    }
    std::erase(layers_, nullptr);
    lastTick_ = now;
    ticking_ = false;
    reschedule();
}

}  // namespace pelm::detail
