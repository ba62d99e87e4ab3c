#pragma once

// Real pulls, scripted and timed: each holds the light pulled for 0.4 s, lets it go as a pull that
// counts (the chosen actions run, the Dark/Light switch included) and prints how long the release's own
// work held the main thread, when the first frame came after it and the longest gaps between frames.
//  - "--measure-first-pull": the first two pulls after launch (with Dark/Light the second switches back);
//  - "--measure-cold-pulls" N: N pulls, each after our connection to the desktop's mode store was dropped,
//    so that the switch has to open it again;
//  - "--measure-after-idle" S: a pull after S seconds of idling, and one more.
// Each ends the program after its last line.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace pelm {
class PullController;
}

namespace pelm::harness {

// The report of one measured pull, from the frames logged, the release time t0 and how long the
// release took (seconds).
QString measuredPullLine(const QString& label, const std::vector<double>& frames, double t0,
                         double releaseTook);

// Holds the light pulled, releases it 0.4 s later and reports 1.6 s after that, then runs `then`.
void measuredPull(PullController& pull, const QString& label, std::function<void()> then);

void measureFirstPull(PullController& pull);
void measureColdPulls(PullController& pull, std::int64_t count);
void measureAfterIdle(PullController& pull, double seconds);

}  // namespace pelm::harness
