#pragma once

// Outside test scripts drive a running light through five test notifications: a real pull, the answer
// to a found update, two tests of the settings panel and the pull log. Only a run started with
// "--listen-test-pulls" hears them.

namespace pelm::harness {

enum class Then;
class Scan;

Then listenForTestNotifications(Scan& scan);

}  // namespace pelm::harness
