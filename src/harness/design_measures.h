#pragma once

// What showing another design costs:
//  - "--measure-switches" N: N design switches, 0.12 s apart, while the light is held pulled and swung
//    from side to side; prints the longest gap between frames, how long each switch took, how many
//    designs' art the view showed after each (1 when the old art went), and the lean after the last;
//    then ends the program. A count below 0 is taken as 0.
//  - "--measure-load": shows each design once and prints how long each took; the design on show
//    before comes back.

#include <QString>
#include <cstdint>
#include <vector>

namespace pelm {
class PullController;
struct Design;
}  // namespace pelm

namespace pelm::harness {

struct SwitchesSummary {
    std::int64_t count = 0;
    double seconds = 0;
    std::vector<double> frames;
    std::vector<double> durations;
    std::vector<int> artCounts;
    double lean = 0;  // radians
};
QString switchesLine(const SwitchesSummary& summary);

// The next loaded design after the one on show, wrapping; none when the one on show is not among them.
const Design* designAfterShown(const PullController& pull);
// The same, or the one on show when it is not among them.
const Design& nextDesign(const PullController& pull);

void measureSwitches(PullController& pull, std::int64_t count);
void measureLoad(PullController& pull);

}  // namespace pelm::harness
