#pragma once

// Tool tips in the panel's colours and face rather than the desktop theme's, following the mode.

namespace pelm {

// Once per process; every kit control calls it.
void styleToolTips();

}  // namespace pelm
