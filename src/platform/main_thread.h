#pragma once

// Results of other threads come back to the main thread through here.

#include <functional>

class QObject;

namespace pelm {

bool isMainThread();

// Asserts in debug builds that the caller runs on the main thread, as everything that touches a window must.
void assertMainThread();

// Runs `work` on the main thread soon, unless `owner` is destroyed first. Safe from any thread.
void onMainThread(const QObject* owner, std::function<void()> work);

}  // namespace pelm
