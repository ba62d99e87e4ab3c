// The pull shortcut on the test desktop: keys typed with xdotool, grabs of another X client, and the
// shortcuts that xfwm4, GNOME and Plasma list in their settings.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "outside.h"
#include "platform/linux/desktop_shortcuts.h"
#include "platform/linux/x_global_keys.h"
#include "store/event_log.h"
#include "system/hot_key.h"

using namespace pelm;
using outside::run;
using outside::waitFor;

namespace {

constexpr std::uint32_t keyP = 35, keyK = 40, keyT = 17, keyTab = 48, keyA = 0, keyF3 = 99;
const std::uint32_t controlOption = macmods::control | macmods::option;

struct ShortcutOnDesktop : ::testing::Test {
    linux_desktop::XClient client;
    linux_desktop::XGlobalKeys keys{&client};
    HotKey hotKey{keys};
    int pulls = 0;

    void SetUp() override {
        ASSERT_TRUE(client.valid());
        hotKey.onPress = [this] { ++pulls; };
    }
    void TearDown() override {
        run("xdotool", {"keyup", "ctrl", "alt", "p"});
        setLock("Num_Lock", false);
        setLock("Caps_Lock", false);
    }

    // Types keys as a person would, then lets the events arrive.
    void type(const QString& combination) {
        run("xdotool", {"key", combination});
        waitFor([] { return false; }, 150);
    }
    static bool lockOn(const char* key) {
        const QString name = QByteArray(key) == "Num_Lock" ? "Num Lock" : "Caps Lock";
        return run("xset", {"q"}).contains(QRegularExpression(name + ":\\s+on"));
    }
    void setLock(const char* key, bool on) {
        if (lockOn(key) != on) type(key);
    }
};

}  // namespace

TEST_F(ShortcutOnDesktop, EachPressPullsOnceWhateverTheLocksAndWhereverTheFocus) {
    const HotKey::Shortcut shortcut{keyP, controlOption, QStringLiteral("⌃⌥P")};
    ASSERT_EQ(hotKey.registerShortcut(shortcut), HotKey::registered);
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 1);
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 2);

    setLock("Num_Lock", true);
    ASSERT_TRUE(lockOn("Num_Lock"));
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 3);
    setLock("Caps_Lock", true);
    ASSERT_TRUE(lockOn("Caps_Lock"));
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 4);
    setLock("Num_Lock", false);
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 5);
    setLock("Caps_Lock", false);

    // Another program's window has the keyboard.
    QWidget other;
    other.setWindowTitle("Another program");
    other.resize(300, 200);
    other.show();
    const QString id = QString::number(other.winId());
    run("xdotool", {"windowactivate", "--sync", id});
    ASSERT_TRUE(waitFor([&] { return run("xdotool", {"getactivewindow"}) == id; }));
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 6);

    // Other keys and other modifiers do nothing.
    type("ctrl+p");
    type("ctrl+alt+shift+p");
    type("ctrl+alt+o");
    EXPECT_EQ(pulls, 6);

    // A held key pulls once.
    run("xdotool", {"keydown", "ctrl+alt+p"});
    waitFor([] { return false; }, 1200);
    run("xdotool", {"keyup", "ctrl+alt+p"});
    waitFor([] { return false; }, 150);
    EXPECT_EQ(pulls, 7);

    // Cleared, the keys no longer pull.
    EXPECT_EQ(hotKey.registerShortcut(std::nullopt), HotKey::cleared);
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 7);
}

TEST_F(ShortcutOnDesktop, CommandIsSuperAndReplacingMovesThePull) {
    ASSERT_EQ(hotKey.registerShortcut(HotKey::Shortcut{keyK, macmods::command | macmods::shift, "⇧⌘K"}),
              HotKey::registered);
    type("super+shift+k");
    EXPECT_EQ(pulls, 1);
    ASSERT_EQ(hotKey.registerShortcut(HotKey::Shortcut{keyP, controlOption, "⌃⌥P"}), HotKey::registered);
    type("super+shift+k");
    EXPECT_EQ(pulls, 1);
    type("ctrl+alt+p");
    EXPECT_EQ(pulls, 2);
}

TEST_F(ShortcutOnDesktop, KeysAnotherProgramHoldsGiveTheClash) {
    // Another X client takes Control-Option-K first.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const auto code = static_cast<xcb_keycode_t>(*nativeKeyCodeForMac(keyK));
    const auto mods = keys.nativeModifiers(controlOption);
    auto* error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    EXPECT_EQ(hotKey.registerShortcut(HotKey::Shortcut{keyK, controlOption, "⌃⌥K"}), HotKey::heldElsewhere);
    EXPECT_FALSE(hotKey.isRegistered());
    EXPECT_EQ(EventLog::shared().events().back().text, "pull shortcut ⌃⌥K could not be registered (10)");

    // Once the other program lets go, the keys can be had.
    xcb_disconnect(other);
    waitFor([] { return false; }, 200);
    EXPECT_EQ(hotKey.registerShortcut(HotKey::Shortcut{keyK, controlOption, "⌃⌥K"}), HotKey::registered);
    type("ctrl+alt+k");
    EXPECT_EQ(pulls, 1);
}

TEST_F(ShortcutOnDesktop, TheDesktopsOwnShortcutsAreFoundWhereItsSettingsListThem) {
    // xfwm4's default channel: Control-Alt-T opens a terminal.
    EXPECT_TRUE(hotKey.clashesWithSystemShortcut(keyT, controlOption));
    EXPECT_EQ(hotKey.registerShortcut(HotKey::Shortcut{keyT, controlOption, "⌃⌥T"}),
              HotKey::clashesWithDesktop);
    EXPECT_FALSE(hotKey.clashesWithSystemShortcut(keyP, controlOption));

    // GNOME's window manager settings, changed by another process.
    const std::uint32_t shiftCommand = macmods::shift | macmods::command;
    EXPECT_FALSE(hotKey.clashesWithSystemShortcut(keyF3, shiftCommand));
    run("gsettings",
        {"set", "org.gnome.desktop.wm.keybindings", "switch-applications", "['<Shift><Super>F3']"});
    EXPECT_TRUE(hotKey.clashesWithSystemShortcut(keyF3, shiftCommand));
    EXPECT_EQ(hotKey.registerShortcut(HotKey::Shortcut{keyF3, shiftCommand, "⇧⌘F3"}),
              HotKey::clashesWithDesktop);
    run("gsettings", {"set", "org.gnome.desktop.wm.keybindings", "switch-applications", "[]"});
    EXPECT_FALSE(hotKey.clashesWithSystemShortcut(keyF3, shiftCommand));
    // xfwm4 uses Super-Tab itself.
    EXPECT_TRUE(hotKey.clashesWithSystemShortcut(keyTab, macmods::command));
    run("gsettings", {"reset", "org.gnome.desktop.wm.keybindings", "switch-applications"});
}

TEST_F(ShortcutOnDesktop, PlasmasOwnShortcutsAreFoundInItsGlobalShortcutsFile) {
    // Which desktop this is was decided once, at the start: Plasma's file is read as Plasma reads it.
    QFile file(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/kglobalshortcutsrc");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[kwin]\n"
        "_k_friendly_name=KWin\n"
        "Switch One Desktop Up=Meta+Ctrl+Y\\tMeta+PgUp,Meta+Ctrl+Up,Switch One Desktop Up\n"
        "Show Desktop=none,Meta+D,Peek at Desktop\n"
        "[org.kde.krunner.desktop]\n"
        "_launch=Alt+Space\\tAlt+Esc,Alt+Space,KRunner\n"
        "[pelmlight]\n"
        "pull=Ctrl+Alt+P,none,Pull the light\n");
    file.close();
    std::vector<DesktopShortcut> plasma;
    for (const auto& accelerator : linux_desktop::plasmaAccelerators()) {
        if (auto shortcut = keys.shortcutOf(accelerator.text)) plasma.push_back(*shortcut);
    }
    file.remove();
    const auto listed = [&](std::uint32_t keyCode, std::uint32_t modifiers) {
        return std::any_of(plasma.begin(), plasma.end(), [&](const DesktopShortcut& s) {
            return HotKey::symbolicHotKeyMatches(s, keyCode, modifiers);
        });
    };
    constexpr std::uint32_t keyY = 16, keyD = 2, keyPageUp = 116, keySpace = 49, keyEscape = 53;
    EXPECT_TRUE(listed(keyY, macmods::command | macmods::control));
    EXPECT_TRUE(listed(keyPageUp, macmods::command));
    EXPECT_TRUE(listed(keySpace, macmods::option));
    EXPECT_TRUE(listed(keyEscape, macmods::option));
    // Keys it does not use now: a default that was turned off, and one that was moved away.
    EXPECT_FALSE(listed(keyD, macmods::command));
    EXPECT_FALSE(listed(126, macmods::command | macmods::control));
    // The light's own pull shortcut, where KGlobalAccel keeps it, is none of the desktop's.
    EXPECT_FALSE(listed(keyP, controlOption));
}

TEST_F(ShortcutOnDesktop, KeyNamesComeFromTheKeyboardLayout) {
    EXPECT_EQ(hotKey.keyName(keyA), "A");
    EXPECT_EQ(hotKey.keyName(0x2B), ",");
    EXPECT_EQ(hotKey.keyName(49), "Space");
    EXPECT_EQ(hotKey.label({keyA, false, false, false, true})->label, "⌘A");
}
