#pragma once

// "--self-test-pulls" N: N test pulls 1.6 s apart (with "--switch-designs" each with the next design),
// and how many of their releases came fully to rest before the next pull, and how long that took. A test
// pull changes nothing outside the light. Prints the summary and ends the program.

#include <QString>
#include <cstdint>
#include <vector>

namespace pelm {
class PullController;
}

namespace pelm::harness {

// The summary of the settle times (seconds) of `total` pulls.
QString selfTestSummary(const std::vector<double>& settleTimes, std::int64_t total);

void startSelfTest(PullController& pull, std::int64_t count, bool switchDesigns);

}  // namespace pelm::harness
