#pragma once

// Test notifications: names that outside test scripts post to drive a running program. Only a test run
// that asks for them listens.

#include <QString>
#include <functional>

namespace pelm {

// Runs `handler` on the main thread each time a notification named `name` arrives. False when there is
// no session bus to hear it on.
bool observeTestNotification(const QString& name, std::function<void()> handler);

}  // namespace pelm
