#pragma once

// One global key combination, grabbed for the whole desktop, and what the desktop itself uses.
//
// Key codes and modifier masks keep the Mac's numbers (virtual key codes such as 35 for P; Command 0x100,
// Shift 0x200, Option 0x800, Control 0x1000), so that a saved shortcut means the same key everywhere. One
// table turns them into this desktop's keys: Command is Super, Option is Alt.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pelm {

namespace macmods {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t capsLock = 0x400;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
inline constexpr std::uint32_t fourKeys = command | shift | option | control;  // 0x1b00
}  // namespace macmods

// A shortcut of the desktop's own (its window manager's or its settings daemon's), in the Mac's numbers.
struct DesktopShortcut {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    bool enabled = true;
    QString source;  // where it was found, for messages: "org.gnome.desktop.wm.keybindings switch-windows"
};

class GlobalKeys {
  public:
    enum class Grab {
        grabbed,
        heldElsewhere,  // another program, or the user, holds the combination
        heldByDesktop,  // the desktop uses it for one of its own shortcuts, so it was not taken
        failed,
    };
    struct Outcome {
        Grab grab = Grab::failed;
        int status = 0;  // the display server's error code of a refusal
    };

    virtual ~GlobalKeys() = default;

    static GlobalKeys& shared();
    static void install(GlobalKeys* keys);

    // Grabs the combination, with every state of Num Lock and Caps Lock; releases any earlier grab first.
    virtual Outcome grab(std::uint32_t keyCode, std::uint32_t modifiers) = 0;
    virtual void release() = 0;
    // The key's name in the current keyboard layout ("P", "Ä"); nothing when it has none.
    virtual std::optional<QString> keyName(std::uint32_t keyCode) const = 0;
    // The desktop's shortcuts, where its settings list them.
    virtual std::vector<DesktopShortcut> desktopShortcuts() const = 0;

    // One call per press of the grabbed combination, on the main thread; held keys do not repeat it.
    std::function<void()> onPressed;
};

// Tells the light running on `display` that its pull shortcut was pressed, as the command does that a
// desktop runs for it; false when no light there answered. An empty `display` is this environment's. It
// needs no connection to the display.
bool sendPullShortcutPress(const QString& display);

// The one table between the Mac's virtual key codes and this desktop's (X) key codes.
std::optional<std::uint32_t> nativeKeyCodeForMac(std::uint32_t macKeyCode);
std::optional<std::uint32_t> macKeyCodeForNative(std::uint32_t nativeKeyCode);

}  // namespace pelm
