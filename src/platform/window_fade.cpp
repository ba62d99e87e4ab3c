/*
 * Steps a window's alpha toward a target on each display link frame. `run` records both ends and
 * the start time, `frame` derives the alpha from the elapsed share, and at share 1 the link stops
 * and `finish` posts the completion.
 */
#include "platform/window_fade.h"

#include <algorithm>

#include "platform/floating_window.h"

namespace pelm {

WindowFade::WindowFade(FloatingWindow& window)
    : window_(window), link_([this](Seconds now) { frame(now); }) {}

void WindowFade::run(double to, Seconds duration, TimingFunction timing, std::function<void()> done) {
    ++*generation_;
    from_ = window_.alpha();
    to_ = clampNumber(to, 0, 1);
    start_ = Clock::shared().uptime();
    duration_ = sanitisedDelay(duration);
    timing_ = timing;
    done_ = std::move(done);
    // `frame` divides by the duration, so a zero one must end here without starting the link.
    if (duration_ <= 0) {
        window_.setAlpha(to_);
        link_.stop();
        finish();
        return;
    }
    link_.start();
}

// The completion runs a turn later, off the frame callback: it may well drop the window and this fade.
void WindowFade::finish() {
    auto done = std::move(done_);
    if (!done) return;
    std::weak_ptr<int> generation = generation_;
    const int mine = *generation_;
    // Captures no `this`: once the fade is destroyed the lock yields null and the completion is
    // dropped.
    Clock::shared().after(0, nullptr, [generation, mine, done = std::move(done)] {
        const auto current = generation.lock();
        if (current && *current == mine) done();
    });
}

void WindowFade::cancel() {
    ++*generation_;
    link_.stop();
    done_ = nullptr;
}

void WindowFade::frame(Seconds now) {
    const double share = std::clamp((now - start_) / duration_, 0.0, 1.0);
    window_.setAlpha(from_ + (to_ - from_) * timing_.at(share));
    if (share < 1) return;
    link_.stop();
    finish();
}

}  // namespace pelm
