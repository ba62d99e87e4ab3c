#pragma once

// "--measure-panel" N: opens and closes the settings panel N times, 0.3 s apart, while the light's frame
// loop runs and logs every frame; reports the three longest gaps between frames with the panel event
// each followed, and how long opening and closing held the main thread. Ends the program 6 s after its
// summary. A count below 0 is taken as 0; a count too large to double is taken as the largest that is
// not.
//
// "--measure-idle-flicker": lights the light, counts it as in sight, and lets each idle flicker print
// its planned brightness steps (and with "--log-flicker-steps" what the screen showed).

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "harness/frame_gaps.h"

namespace pelm {
class PullController;
}

namespace pelm::harness {

struct PanelEvent {
    double time = 0;
    QString label;
};

// "open #1", "close #1", "open #2"... for the steps from 0.
QString panelStepLabel(std::int64_t step);
// The line for one of the longest gaps: the last event at or up to 1 ms after the gap's start, else
// "start".
QString panelGapLine(const FrameGap& gap, const std::vector<PanelEvent>& events);

void measurePanelCycles(PullController& pull, std::int64_t count, std::function<void()> open,
                        std::function<void()> close);

// Whether each idle flicker also samples what the screen showed.
enum class FlickerSteps { planned, sampled };
void beginFlickerMeasure(PullController& pull, FlickerSteps steps);

}  // namespace pelm::harness
