#pragma once

// Global keys on X: xcb_grab_key on the root window, once for each state of Num Lock and Caps Lock.

#include <xcb/xcb_keysyms.h>

#include <QString>
#include <optional>

#include "platform/global_keys.h"
#include "platform/linux/x_client.h"

namespace pelm::linux_desktop {

class XGlobalKeys final : public GlobalKeys {
  public:
    explicit XGlobalKeys(XClient* client);
    ~XGlobalKeys() override;

    Outcome grab(std::uint32_t keyCode, std::uint32_t modifiers) override;
    void release() override;
    std::optional<QString> keyName(std::uint32_t keyCode) const override;
    std::vector<DesktopShortcut> desktopShortcuts() const override;

    // The keysym of the key's first level in this display's layout; nothing for a key without one.
    std::optional<std::uint32_t> keysymOf(std::uint32_t macKeyCode) const;
    // X's modifier bits for the Mac's mask, with this display's Super and Alt.
    std::uint16_t nativeModifiers(std::uint32_t macModifiers) const;
    // An accelerator text ("<Primary><Alt>t") in the Mac's numbers; nothing when the key has no Mac code.
    std::optional<DesktopShortcut> shortcutOf(const QString& accelerator) const;

  private:
    struct Modifiers {
        std::uint16_t super = XCB_MOD_MASK_4;
        std::uint16_t alt = XCB_MOD_MASK_1;
        std::uint16_t numLock = XCB_MOD_MASK_2;
    };
    void readModifiers();
    void handle(const xcb_generic_event_t& event);
    QString windowManagerName() const;

    XClient* client_;
    xcb_key_symbols_t* symbols_ = nullptr;
    Modifiers mods_;
    int handler_ = 0;
    std::optional<std::pair<xcb_keycode_t, std::uint16_t>> grabbed_;
    bool down_ = false;
};

}  // namespace pelm::linux_desktop
