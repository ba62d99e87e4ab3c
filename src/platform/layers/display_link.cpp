#include "platform/layers/display_link.h"

#include <algorithm>
#include <vector>

namespace pelm {

// The one clock behind every display link.
class FrameClock {
  public:
    static FrameClock& shared() {
        static auto* clock = new FrameClock;  // never destroyed: links may outlive static destruction order
        return *clock;
    }

    void add(DisplayLink* link) {
        links_.push_back(link);
        arm();
    }

    void remove(DisplayLink* link) {
        auto found = std::find(links_.begin(), links_.end(), link);
        if (found == links_.end()) return;
        if (ticking_) {
            *found = nullptr;  // compacted, and the timer stopped, after the tick
            return;
        }
        links_.erase(found);
        if (links_.empty()) {
            timer_.cancel();
            clock_ = nullptr;
        }
    }

  private:
    void arm() {
        Clock& clock = Clock::shared();
        if (clock_ == &clock && timer_.pending()) return;
        clock_ = &clock;
        timer_ = clock.every(1.0 / kFramesPerSecond, [this] { tick(); });
    }

    void tick() {
        const Seconds timestamp = Clock::shared().uptime();
        ticking_ = true;
        // Links started during the tick get their first frame on the next one.
        const std::size_t count = links_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (DisplayLink* link = links_[i]; link && link->onFrame_) link->onFrame_(timestamp);
        }
        ticking_ = false;
        std::erase(links_, nullptr);
        if (links_.empty()) {
            // Not from inside the timer's own tick: a moment later, unless a link came back by then.
            Clock::shared().after(0, nullptr, [this] {
                if (!links_.empty()) return;
                timer_.cancel();
                clock_ = nullptr;
            });
        }
    }

    std::vector<DisplayLink*> links_;
    RepeatingTimer timer_;
    Clock* clock_ = nullptr;
    static constexpr double kFramesPerSecond = 60;
    bool ticking_ = false;
};

DisplayLink::DisplayLink(Frame onFrame) : onFrame_(std::move(onFrame)) {}

DisplayLink::~DisplayLink() {
    stop();
}

void DisplayLink::start() {
    if (running_) return;
    running_ = true;
    FrameClock::shared().add(this);
}

void DisplayLink::stop() {
    if (!running_) return;
    running_ = false;
    FrameClock::shared().remove(this);
}

}  // namespace pelm
