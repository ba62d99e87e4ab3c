#pragma once

// The desktop's own keyboard shortcuts as its settings list them, as accelerator texts ("<Super>Tab",
// "<Primary><Alt>t"): GNOME's keybinding settings, xfwm4's xfconf channel and Plasma's global shortcuts.

#include <QString>
#include <vector>

namespace pelm::linux_desktop {

struct Accelerator {
    QString text;
    QString source;
};

// GNOME: org.gnome.desktop.wm.keybindings, org.gnome.settings-daemon.plugins.media-keys,
// org.gnome.shell.keybindings and mutter's, where installed. Disabled and empty entries are left out.
std::vector<Accelerator> gnomeAccelerators();
// xfwm4 and the Xfce commands: the channel "xfce4-keyboard-shortcuts" as xfconf keeps it (the user's
// file laid over the system's defaults), taking the custom set where it overrides the default one.
std::vector<Accelerator> xfconfAccelerators();
// Plasma: the keys in use of every component in the user's kglobalshortcutsrc, as accelerators.
std::vector<Accelerator> plasmaAccelerators();

// Which of them this desktop uses, by its window manager's name and XDG_CURRENT_DESKTOP.
std::vector<Accelerator> desktopAccelerators(const QString& windowManagerName);

}  // namespace pelm::linux_desktop
