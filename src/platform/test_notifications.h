#pragma once

// Test notifications: names that outside test scripts post to drive a running program. Only a test run
// that asks for them listens.

#include <QString>
#include <functional>

namespace pelm {

// Runs `handler` on the main thread each time a notification named `name` arrives from a program of this
// user. False when there is no session bus of this user's to hear it on.
bool observeTestNotification(const QString& name, std::function<void()> handler);

}  // namespace pelm
