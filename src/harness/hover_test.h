#pragma once

// "--test-hover": a fixed schedule of pointer arrivals and departures over the light (one slow arrival
// and departure, then four quick ones 0.35 s apart), simulated with the real pointer shut out of the
// hover, each line saying when it happened against its plan. Ends the program 12 s after the start.

namespace pelm {
class PullController;
}

namespace pelm::harness {

void runHoverTest(PullController& pull);

}  // namespace pelm::harness
