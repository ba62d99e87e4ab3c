#pragma once

// A step of a runner that comes later on the main thread.

#include <functional>

#include "platform/clock.h"

namespace pelm::harness {

// Runs `work` on the main thread after `delay` seconds. The runners' objects live as long as the
// program, so nothing needs to cancel it.
void later(Seconds delay, std::function<void()> work);

}  // namespace pelm::harness
