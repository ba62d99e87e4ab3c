#pragma once

namespace pelm {

// Takes the lock that lets one ordinary instance run per user and display. True when this process
// holds it now; false when another process does. The lock lasts until the process ends.
bool claimSingleInstance();

}  // namespace pelm
