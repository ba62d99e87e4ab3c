#pragma once

// The glow of a lit design: a picture of its glow ellipse, brightest in the middle, coloured from the
// inner to the outer colour and pulled toward the light's own colour, cut off softly above the socket
// and below the glow's bottom. One pixel per pixel of the design's pictures, over the ellipse's box.

#include <QImage>
#include <array>
#include <optional>

#include "designs/choices.h"
#include "designs/design.h"

namespace pelm::ArtPictures {

// The glow of that size for the dark or light appearance, or the coffee look's glow (which ignores the
// appearance). Nothing without a glow shape, without colours for that look, with a colour that cannot be
// read, or when the picture would be too large to make. Cached under id-size-look.
std::optional<QImage> glowPicture(const Design& design, GlowSize size, bool dark, bool coffee);

// The mean colour (0 to 1) of the solid middle of the lit picture's glass: the pixels above alpha 128
// inside half the glow's radii and below its top and fade.
std::optional<std::array<double, 3>> litColour(const Design& design, const Design::GlowShape& shape);

// The largest alpha (0 to 1) on the ring of pixels `inset` in from the picture's edge; 1 for a picture
// that cannot be read.
double edgeAlpha(const QImage& picture, int inset);

// Whether the glow of that size looks the same turned: round, and cut neither at the top nor at the
// bottom. Such a glow may be drawn upright.
bool glowLooksSameTurned(const Design& design, GlowSize size);

// Fills the glow cache with every size in both appearances (not the coffee look).
void prewarmGlow(const Design& design);

}  // namespace pelm::ArtPictures
