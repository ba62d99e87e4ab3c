#pragma once

// The look of a design at the scale it is shown at. The loader gives every record the look of the
// largest size with the default choices, and Design::configured gives a copy the user's: both through
// these two steps, so that the screen's cap, the ring, the handle top and the hang are reckoned in one
// place.

#include "designs/design.h"

namespace pelm::designlook {

// Sets the size percent, the art scale with whether the screen capped it, the cord style (the chosen one
// only where the art has a socket for it), the glow size with its margin and the top cord; and scales
// the object hang once more by the art scale.
void scaleTo(Design& design, const DesignChoices& choices);

// Hangs a knob's or tassel's handle on its pull string at the art scale that scaleTo set: the handle's
// own scales; the ring beside the art when the art stands in the string's way; the handle top
// `cordLength` design points (at least half a point) below the pull anchor, and at least half a point
// below where the string hangs from; the string's rest length; and how far the light hangs. The design
// has its handle box, handle top and pull string.
void hangHandle(Design& design, double cordLength);

}  // namespace pelm::designlook
