#pragma once

// The desktop's own settings program, opened at one of its pages.

namespace pelm {

enum class SettingsPage {
    appearance,  // where Light and Dark are chosen
    privacy,     // where programs are let use the desktop's services
};

// Whether a settings program was started; false on a desktop that has none.
bool openSettingsProgram(SettingsPage page);

}  // namespace pelm
