#pragma once

// The rows of the switch table that start the picture renders: each reads its folder or file, runs its
// render at once or a moment after launch, and ends the program with the render's status.

namespace pelm::harness {

enum class Then;
class Scan;

Then renderDesignPreviewsRow(Scan& scan);
Then renderGlowSheetRow(Scan& scan);
Then renderRound19Row(Scan& scan);
Then glowEdgesRow(Scan& scan);
Then renderRound18Row(Scan& scan);
Then renderBulbChecksRow(Scan& scan);
Then renderMenuIconsRow(Scan& scan);
Then renderMenuRow(Scan& scan);
Then menuTourRow(Scan& scan);

}  // namespace pelm::harness
