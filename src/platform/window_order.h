#pragma once

// The order of the windows the display shows, lowest first: every shown window on the screen, this
// program's and the others', as the display stacks them.

#include <cstdint>
#include <optional>
#include <vector>

namespace pelm {

// The display's own numbers of the shown top-level windows, lowest first; nothing without a display.
std::optional<std::vector<std::uint32_t>> shownWindowsLowestFirst();

}  // namespace pelm
