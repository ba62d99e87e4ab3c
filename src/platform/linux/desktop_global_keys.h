#pragma once

// Global keys that the desktop itself takes, for Wayland sessions, where an X grab hears keys only while
// an X window has the keyboard: GNOME runs a custom keybinding of its settings daemon, Plasma's
// KGlobalAccel signals its presses. Either press reaches the one light of this user and display.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/global_keys.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/pull_shortcut_service.h"
#include "platform/linux/shortcut_words.h"
#include "platform/linux/x_global_keys.h"

namespace pelm::linux_desktop {

// The keys of a shortcut, as the stores below need them.
struct ShortcutKeys {
    std::uint32_t macKeyCode = 0;
    std::uint32_t macModifiers = 0;
    std::uint32_t keysym = 0;  // of the key's first level
};

// Where a desktop that takes shortcuts itself keeps ours.
class ShortcutStore {
  public:
    virtual ~ShortcutStore() = default;
    // Whether the user, or another program, bound the keys already; our own entry does not count.
    virtual bool heldElsewhere(const ShortcutKeys& keys) = 0;
    // Writes our one entry, or changes it; true once the desktop's store confirmed it.
    virtual bool put(const ShortcutKeys& keys) = 0;
    // Takes our entry out, when there is one.
    virtual void remove() = 0;
    // For a desktop that tells us of a press itself, rather than running a command.
    std::function<void()> onPressed;
};

class DesktopGlobalKeys final : public GlobalKeys {
  public:
    DesktopGlobalKeys(XClient* client, DesktopKind desktop);
    ~DesktopGlobalKeys() override;

    Outcome grab(std::uint32_t keyCode, std::uint32_t modifiers) override;
    void release() override;
    std::optional<QString> keyName(std::uint32_t keyCode) const override { return names_.keyName(keyCode); }
    std::vector<DesktopShortcut> desktopShortcuts() const override { return names_.desktopShortcuts(); }

  private:
    void pressed();

    // Grabs nothing: it gives the layout's names and the desktop's own shortcuts.
    XGlobalKeys names_;
    PullShortcutService service_;
    std::unique_ptr<ShortcutStore> store_;
    bool registered_ = false;
    HeldKeyFilter held_;
};

// GNOME: the custom keybinding of org.gnome.settings-daemon.plugins.media-keys at one path of ours, whose
// command is this program with the switch that sends a press to the light on `display`.
std::unique_ptr<ShortcutStore> gnomeCustomKeybinding(const XGlobalKeys& names, const QString& display);
// Plasma: an action of our own component in KGlobalAccel.
std::unique_ptr<ShortcutStore> kglobalAccelShortcut();

}  // namespace pelm::linux_desktop
