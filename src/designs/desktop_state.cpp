/*
 * Holds two process-wide flags, both false until set, in relaxed atomics: reading them takes no
 * lock, but puts no other memory in order between threads.
 */
#include "designs/desktop_state.h"

#include <atomic>

namespace pelm {
namespace {
std::atomic<bool> looksDark{false};
std::atomic<bool> reducesMotion{false};
}  // namespace

bool desktopLooksDark() {
    return looksDark.load(std::memory_order_relaxed);
}

void setDesktopLooksDark(bool dark) {
    looksDark.store(dark, std::memory_order_relaxed);
}

bool desktopReducesMotion() {
    return reducesMotion.load(std::memory_order_relaxed);
}

void setDesktopReducesMotion(bool reduce) {
    reducesMotion.store(reduce, std::memory_order_relaxed);
}

}  // namespace pelm
