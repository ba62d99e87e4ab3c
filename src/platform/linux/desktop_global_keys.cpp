#include "platform/linux/desktop_global_keys.h"

#include "platform/clock.h"
#include "platform/linux/display.h"

namespace pelm::linux_desktop {

DesktopGlobalKeys::DesktopGlobalKeys(XClient* client, DesktopKind desktop)
    : names_(client), service_(displayName()) {
    store_ =
        desktop == DesktopKind::gnome ? gnomeCustomKeybinding(names_, displayName()) : kglobalAccelShortcut();
    service_.onPress = [this] { pressed(); };
    store_->onPressed = [this] { pressed(); };
}

DesktopGlobalKeys::~DesktopGlobalKeys() {
    store_->onPressed = nullptr;
    service_.onPress = nullptr;
}

void DesktopGlobalKeys::pressed() {
    // Only the light that holds the name of this user and display answers, and only while it has a
    // shortcut: an entry left from before pulls nothing.
    if (!held_.counts(Clock::shared().uptime())) return;
    if (registered_ && service_.serving() && onPressed) onPressed();
}

GlobalKeys::Outcome DesktopGlobalKeys::grab(std::uint32_t keyCode, std::uint32_t modifiers) {
    release();
    const auto keysym = names_.keysymOf(keyCode);
    if (!keysym) return {Grab::failed, 0};
    const std::uint32_t masked = modifiers & macmods::fourKeys;
    for (const DesktopShortcut& own : names_.desktopShortcuts()) {
        if (own.enabled && own.keyCode == keyCode && (own.modifiers & macmods::fourKeys) == masked)
            return {Grab::heldByDesktop, 0};
    }
    // A second light beside the one that holds the name of this display, a test run say, leaves the
    // desktop's entry to that one.
    if (!service_.serve()) return {Grab::failed, 0};
    const ShortcutKeys keys{keyCode, modifiers, *keysym};
    if (store_->heldElsewhere(keys)) return {Grab::heldElsewhere, 0};
    if (!store_->put(keys)) return {Grab::failed, 0};
    registered_ = true;
    return {Grab::grabbed, 0};
}

void DesktopGlobalKeys::release() {
    // Only what this light made: another's entry stays.
    if (!registered_) return;
    store_->remove();
    registered_ = false;
}

}  // namespace pelm::linux_desktop
