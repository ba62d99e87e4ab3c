/*
 * Keeps one borrowed pointer that overrides the desktop's sources; installing null brings those
 * back.
 */
#include "platform/power_sources.h"

namespace pelm {
namespace {
PowerSources* installed = nullptr;
}

PowerSources& PowerSources::shared() {
    return installed ? *installed : desktop();
}

void PowerSources::install(PowerSources* sources) {
    installed = sources;
}

}  // namespace pelm
