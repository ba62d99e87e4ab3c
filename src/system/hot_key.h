#pragma once

// The one global pull shortcut: registering and replacing it, the presses, its saved form
// under "PullShortcut", the test against the desktop's own shortcuts, and its label.

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/global_keys.h"
#include "platform/value.h"

namespace pelm {

class HotKey {
  public:
    struct Shortcut {
        std::uint32_t keyCode = 0;    // the Mac's virtual key code
        std::uint32_t modifiers = 0;  // the Mac's modifier mask (see macmods)
        QString label;
        friend bool operator==(const Shortcut&, const Shortcut&) = default;
    };

    // A key press as the settings panel records it: the Mac's key code and the modifiers held.
    struct KeyPress {
        std::uint32_t keyCode = 0;
        bool control = false;
        bool option = false;
        bool shift = false;
        bool command = false;

        // From a Qt key event's native scan code (the X key code) and modifiers; Qt names Super "Meta".
        // Nothing for a key the table does not know.
        static std::optional<KeyPress> fromNative(std::uint32_t nativeScanCode,
                                                  Qt::KeyboardModifiers modifiers);
    };

    // What `registerShortcut` gives, as the codes 0 to 4 that callers store and compare.
    enum Result : int {
        cleared = 0,
        registered = 1,
        clashesWithDesktop = 2,
        heldElsewhere = 3,
        failed = 4,
    };

    // The shared registration over the desktop's keys.
    static HotKey& shared();
    explicit HotKey(GlobalKeys& keys);
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    // Replaces the registration (not `register`, which is a keyword in C++).
    int registerShortcut(const std::optional<Shortcut>& shortcut);
    // Whether a shortcut is registered now.
    bool isRegistered() const { return registered_.has_value(); }
    // Drops the registration without a new one, as the settings panel does while it records.
    void unregister();
    void firePull();

    static ValueDict shortcutDictionary(const Shortcut& shortcut);
    static std::optional<Shortcut> shortcutFromDictionary(const ValueDict& dictionary);
    static std::optional<Shortcut> shortcutFromValue(const std::optional<Value>& value);
    // The shortcut a key press describes; nothing when none of Control, Option, Shift and Command is held.
    std::optional<Shortcut> label(const KeyPress& press) const;
    QString keyName(std::uint32_t keyCode) const;
    static const std::map<std::uint32_t, QString>& keyNames();

    bool clashesWithSystemShortcut(std::uint32_t keyCode, std::uint32_t modifiers) const;
    static bool symbolicHotKeyMatches(const DesktopShortcut& entry, std::uint32_t keyCode,
                                      std::uint32_t maskedModifiers);

    // Runs at every press of the shortcut, on the main thread.
    std::function<void()> onPress;

  private:
    void logFailure(const Shortcut& shortcut, int status);

    GlobalKeys& keys_;
    std::optional<Shortcut> registered_;
};

}  // namespace pelm
