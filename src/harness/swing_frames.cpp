/*
 * Runs a chain of timed captures: `start` makes the object, and `next` schedules a single frame
 * whose block captures, moves `index_` on and calls `next` again, until the times run out and
 * `done_` runs.
 */
#include "harness/swing_frames.h"

#include <algorithm>

#include "harness/runner_tools.h"

namespace pelm::harness {

SwingFrames::SwingFrames(std::vector<Seconds> times, std::function<void(int, Seconds)> capture,
                         std::function<void()> done)
    : times_(std::move(times)),
      capture_(std::move(capture)),
      done_(std::move(done)),
      releasedAt_(Clock::shared().uptime()) {}

void SwingFrames::start(std::vector<Seconds> times, std::function<void(int, Seconds)> capture,
                        std::function<void()> done) {
    next(
        std::shared_ptr<SwingFrames>(new SwingFrames(std::move(times), std::move(capture), std::move(done))));
}

void SwingFrames::next(const std::shared_ptr<SwingFrames>& self) {
    // With an empty list this holds at the first call, so `done_` runs before `start` returns.
    if (self->index_ >= self->times_.size()) {
        self->done_();
        return;
    }
    // Counted from the release, not from the previous frame, so slow captures don't add up: for a
    // frame due at 0.5 s, `next` called at 0.2 s waits 0.3 s, and called at 0.7 s waits 0.
    const Seconds delay =
        std::max(0.0, self->releasedAt_ + self->times_[self->index_] - Clock::shared().uptime());
    // The pending frame alone keeps the capture alive.
    later(delay, [self] {
        const int index = static_cast<int>(self->index_);
        self->capture_(index, Clock::shared().uptime() - self->releasedAt_);
        ++self->index_;
        next(self);
    });
}

}  // namespace pelm::harness
