#pragma once

// A key stroke that reaches whatever program is in front, as if typed on the keyboard.

#include <cstdint>

namespace pelm {

// Presses and releases the key of this code, in the Mac's numbers. False when the key has no place on
// this keyboard or the display cannot take made-up input.
bool typeKeyIntoFrontProgram(std::uint32_t macKeyCode);

}  // namespace pelm
