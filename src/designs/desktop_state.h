#pragma once

// What the art asks of the desktop: whether it shows Dark Mode and whether it asks for less motion.
// The application tells it at start-up and on every change; until then Light Mode and full motion.
// Written on the main thread, read anywhere.

namespace pelm {

bool desktopLooksDark();
void setDesktopLooksDark(bool dark);

bool desktopReducesMotion();
void setDesktopReducesMotion(bool reduce);

}  // namespace pelm
