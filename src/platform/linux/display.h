#pragma once

#include <QString>
#include <optional>

namespace pelm::linux_desktop {

// Why no X display can be reached, or nothing when one can.
std::optional<QString> displayProblem();

// The name of the display this process shows on, for per-display locks.
QString displayName();

}  // namespace pelm::linux_desktop
