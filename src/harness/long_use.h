#pragma once

// "--measure-long-use" P S: long use, to show that it leaves the program flat. Three seconds after launch
// (the warm-up done), P pulls of the pull shortcut 0.3 s apart, each a counted pull with the saved pull
// actions, then S switches to the next design 0.12 s apart; what the program holds is printed before, at
// each quarter of either run, and once more 3 s after the last switch. Then it ends the program.
// Counts below 0 are taken as 0.

#include <cstdint>

namespace pelm {
class PullController;
}

namespace pelm::harness {

void measureLongUse(PullController& pull, std::int64_t pulls, std::int64_t switches);

}  // namespace pelm::harness
