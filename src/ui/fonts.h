#pragma once

// The program's two typefaces, carried in the bundle: "Space Grotesk" for everything it writes and the
// handwriting face "Caveat" for the hint. Both fall back to the system font when the bundle lacks them.

#include <QFont>

namespace pelm {

enum class FontWeight { regular, medium, semibold, bold };

class Bundle;

// Each registers its family's files from the bundle for this process once; later calls do nothing.
void registerSpaceGroteskFont(const Bundle& bundle);
void registerCaveatFont(const Bundle& bundle);
bool spaceGroteskAvailable();
bool caveatAvailable();

// The text font at a size in points, one point a logical pixel whatever the screen's dots per inch.
QFont appFont(double size, FontWeight weight);
// The hint's handwriting, always semibold; the system font at 70 % of the size when Caveat is missing.
QFont handwritingFont(double size);

}  // namespace pelm
