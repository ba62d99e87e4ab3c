#pragma once

// "--pulse-check": how far the light's layers move while its art pulses, sampled every 10 ms for 0.3 s;
// prints one line and ends the program.

namespace pelm {
class BulbView;
}

namespace pelm::harness {

void startPulseCheck(BulbView& view);

}  // namespace pelm::harness
