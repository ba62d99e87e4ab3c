#pragma once

#include <QRect>
#include <optional>
#include <vector>

#include "platform/work_area.h"

namespace pelm::linux_desktop {

// The work area of each screen (given in display pixels) as the panels leave it, from their struts where
// they have them and else from the window manager's own work area; nothing when the desktop keeps neither.
std::optional<std::vector<WorkArea>> workAreas(const std::vector<QRect>& screens);

}  // namespace pelm::linux_desktop
