#pragma once

// The rows of the switch table that start the pull engine's tests and timings: each reads its value and
// hands it to its runner.

namespace pelm::harness {

enum class Then;
class Scan;

Then selfTestPullsRow(Scan& scan);
Then measureSwitchesRow(Scan& scan);
Then measureLoadRow(Scan& scan);
Then scriptedPullsRow(Scan& scan);
Then testHoverRow(Scan& scan);
Then testPauseRow(Scan& scan);
Then measureIdleFlickerRow(Scan& scan);
Then measurePanelRow(Scan& scan);
Then measureColdPullsRow(Scan& scan);
Then measureAfterIdleRow(Scan& scan);
Then measureLongUseRow(Scan& scan);
Then measureLaunchRow(Scan& scan);

}  // namespace pelm::harness
