#include "harness/runner_tools.h"

#include "platform/main_thread.h"

namespace pelm::harness {

void later(Seconds delay, std::function<void()> work) {
    Clock::shared().after(delay, nullptr, [work = std::move(work)] {
        assertMainThread();
        work();
    });
}

}  // namespace pelm::harness
