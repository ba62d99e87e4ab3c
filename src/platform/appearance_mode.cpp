/*
 * Both setters note the effective look before storing and pass it to update(), which signals only
 * a real flip; a desktop change under a fixed look stays silent.
 */
#include "platform/appearance_mode.h"

namespace pelm {

AppearanceMode& AppearanceMode::shared() {
    static auto* mode = new AppearanceMode;
    return *mode;
}

void AppearanceMode::setSystemDark(bool dark) {
    const bool was = isDark();
    systemDark_ = dark;
    update(was);
}

void AppearanceMode::setFixed(std::optional<bool> dark) {
    const bool was = isDark();
    fixed_ = dark;
    update(was);
}

void AppearanceMode::update(bool wasDark) {
    if (isDark() != wasDark) Q_EMIT changed();
}

}  // namespace pelm
