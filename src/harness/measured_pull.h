#pragma once

// "--measure-first-pull": the first two real pulls after launch, scripted and timed. Each prints how long
// the release's own work held the main thread, when the first frame came after it, and the longest gaps
// between frames while the light moved; with Dark/Light chosen the first switches the desktop's mode and
// the second switches it back. The program ends after the second.

namespace pelm {
class PullController;
}

namespace pelm::harness {

void measureFirstPull(PullController& pull);

}  // namespace pelm::harness
