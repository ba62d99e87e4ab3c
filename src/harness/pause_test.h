#pragma once

// "--test-pause": fifteen conditions a person cannot bring about on cue (the screens asleep, another
// user, the window hidden as when the screen is locked, the light dark, saving power, Reduce Motion,
// "Always still"), one a second, each followed by a line with what the light may do under it: whether the
// fairy lights blink, whether an idle flicker is armed and, for designs with swinging pieces, whether
// they may swing. Ends the program after the last. Leaves "AlwaysStill" off, the light lit and in front.

namespace pelm {
class PullController;
}

namespace pelm::harness {

void runPauseTest(PullController& pull);

}  // namespace pelm::harness
