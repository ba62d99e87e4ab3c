// The pull shortcut in the real program, typed as a person would while another program has the keyboard:
// each press pulls once, whatever the lock keys, and keys that another program holds give the clash.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QRegularExpression>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "platform/global_keys.h"

using namespace pelm;

namespace {

// Control-Option-P, as the settings panel saves it.
constexpr const char* kControlOptionP =
    R"("PullShortcut": {"keyCode": 35, "modifiers": 6144, "label": "⌃⌥P"})";

class ShortcutPull : public LightOnDesktop {
  protected:
    void TearDown() override {
        desktop::run("xdotool", {"keyup", "ctrl", "alt", "p"});
        setLock("Num_Lock", false);
        setLock("Caps_Lock", false);
    }
    void startWithShortcut() {
        program.writeFile(program.settingsPath(),
                          QByteArray(R"({"PelmDoes": ["fidget"], )") + kControlOptionP + "}");
        start();
    }
    // Types the keys and waits until the pull has come and gone.
    void press(const QString& keys = QStringLiteral("ctrl+alt+p")) {
        desktop::run("xdotool", {"key", keys});
        desktop::settle(700);
    }
    static bool lockOn(const char* key) {
        const QString name = QByteArray(key) == "Num_Lock" ? "Num Lock" : "Caps Lock";
        return desktop::run("xset", {"q"}).contains(QRegularExpression(name + ":\\s+on"));
    }
    static void setLock(const char* key, bool on) {
        if (lockOn(key) != on) desktop::run("xdotool", {"key", key});
    }
    // The window manager's active window is the other program's.
    static bool active(const desktop::OtherWindow& other) {
        return desktop::activeWindow().section(',', 0, 0).toULongLong(nullptr, 16) ==
               other.id().toULongLong();
    }
    int shortcutPulls() { return int(program.output().count("pull pull shortcut")); }
};

}  // namespace

TEST_F(ShortcutPull, EachPressPullsOnceWhileAnotherProgramHasTheKeyboardWhateverTheLocks) {
    desktop::OtherWindow other(200, 300, 500, 400);
    startWithShortcut();
    desktop::run("xdotool", {"windowactivate", "--sync", other.id()});
    ASSERT_TRUE(desktop::waitUntil([&] { return active(other); }))
        << desktop::activeWindow().toStdString() << " " << other.id().toStdString();

    press();
    EXPECT_EQ(pulls(), 1) << program.output().toStdString();
    EXPECT_EQ(shortcutPulls(), 1);
    setLock("Num_Lock", true);
    ASSERT_TRUE(lockOn("Num_Lock"));
    press();
    EXPECT_EQ(pulls(), 2);
    setLock("Caps_Lock", true);
    ASSERT_TRUE(lockOn("Caps_Lock"));
    press();
    EXPECT_EQ(pulls(), 3);
    setLock("Num_Lock", false);
    press();
    EXPECT_EQ(pulls(), 4);
    setLock("Caps_Lock", false);

    // Held down long enough for the keyboard to repeat it, it pulls once.
    desktop::run("xdotool", {"keydown", "ctrl+alt+p"});
    desktop::settle(1500);
    desktop::run("xdotool", {"keyup", "ctrl+alt+p"});
    desktop::settle(700);
    EXPECT_EQ(pulls(), 5);

    // Other keys pull nothing, and the other program kept the keyboard throughout.
    press("ctrl+p");
    press("ctrl+alt+o");
    EXPECT_EQ(pulls(), 5);
    EXPECT_TRUE(active(other));
    // The light swung for each: it took the shortcut's pull, not only the action.
    EXPECT_FALSE(program.output().contains("while the dangle is hidden"));
}

TEST_F(ShortcutPull, KeysThatAnotherProgramHoldsGiveTheClashAndPullNothing) {
    // Another X client takes Control-Alt-P, with each lock state, before the program starts.
    xcb_connection_t* holder = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(holder));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(holder)).data->root;
    const auto code = static_cast<xcb_keycode_t>(*nativeKeyCodeForMac(35));
    auto* error = xcb_request_check(holder, xcb_grab_key_checked(holder, 1, root, XCB_MOD_MASK_ANY, code,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    startWithShortcut();
    EXPECT_TRUE(program.output().contains("shortcut pull shortcut ⌃⌥P could not be registered (10)"))
        << program.output().toStdString();
    press();
    EXPECT_EQ(pulls(), 0);
    xcb_disconnect(holder);
}
