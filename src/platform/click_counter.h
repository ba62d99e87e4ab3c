#pragma once

// Counts clicks the way people expect: a press soon after the last one and near it continues a run.

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pointer_event.h"

namespace pelm {

class ClickCounter {
  public:
    // The longest pause between two presses of one run and how far apart they may be, in points.
    ClickCounter(std::int64_t intervalMilliseconds, double distance)
        : interval_(intervalMilliseconds), distance_(distance) {}

    // The count of this press; `milliseconds` is the event's own time stamp.
    int press(PointerButton button, Point screenLocation, std::uint64_t milliseconds);

  private:
    std::int64_t interval_;
    double distance_;
    PointerButton lastButton_ = PointerButton::none;
    Point lastLocation_;
    std::uint64_t lastTime_ = 0;
    int count_ = 0;
};

}  // namespace pelm
