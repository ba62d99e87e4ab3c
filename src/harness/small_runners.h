#pragma once

// The short tests and reports that the switch table starts directly: each drives one piece of the real
// program, prints a line or a few, and most end the program.

namespace pelm::harness {

enum class Then;
class Scan;

Then resetTest(Scan& scan);
Then holdLight(Scan& scan);
Then playPauseTest(Scan& scan);
Then wallpaperTest(Scan& scan);
Then printDesign(Scan& scan);
Then pulseCheck(Scan& scan);
Then dumpGlows(Scan& scan);
Then panelHeightShare(Scan& scan);
Then panelHeight(Scan& scan);
Then showPanel(Scan& scan);
Then reportSettings(Scan& scan);
Then checkPanes(Scan& scan);
// The line about the tray icon's window, a second from now, for the panel measurement.
void scheduleStatusItemMeasure(Scan& scan);

}  // namespace pelm::harness
