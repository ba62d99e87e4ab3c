#pragma once

// Timed test events: things a user or the desktop would do, at given seconds after launch. Each row
// reads its values by the table's rules and schedules one block per moment; a switch whose value does
// not read schedules nothing.

#include <QString>
#include <optional>

namespace pelm {
class PelmApp;
}

namespace pelm::harness {

enum class Then;
class Scan;

Then pressKeyAt(Scan& scan);
Then wakeAt(Scan& scan);
Then typeKeyAt(Scan& scan);
Then setActionAt(Scan& scan);
Then simulateLowBatteryAt(Scan& scan);
Then saveReportAt(Scan& scan);
Then musicPulls(Scan& scan);
Then quitAt(Scan& scan);

// Writes the pull log with the light's status lines into `folder` (the Desktop when none is given) and
// prints where it went, as the Help page's button does.
void saveReport(PelmApp& app, const std::optional<QString>& folder);

}  // namespace pelm::harness
