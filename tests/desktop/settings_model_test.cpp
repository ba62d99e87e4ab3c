// The settings model on the test desktop: a shortcut recorded from keys typed with xdotool, and the file
// picker above a floating panel, answered with real keys.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include "desktop_tools.h"
#include "platform/linux/x_client.h"
#include "platform/linux/x_global_keys.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_model.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

struct ModelOnDesktop : ::testing::Test {
    QTemporaryDir folder;
    UserDefaults defaults{folder.path(), QStringLiteral("site.pelm.Pelmlight")};
    Settings settings{defaults};
    linux_desktop::XClient client;
    linux_desktop::XGlobalKeys keys{&client};
    HotKey hotKey{keys};
    SettingsModel model{settings, {}, &hotKey};
    int pulls = 0;

    void SetUp() override {
        ASSERT_TRUE(client.valid());
        hotKey.onPress = [this] { ++pulls; };
    }
    void TearDown() override { desktop::run("xdotool", {"keyup", "ctrl", "alt", "shift", "k"}); }

    // The window that has the keyboard, as the display has it.
    static QString focusTitle() {
        return desktop::run("xdotool", {"getwindowfocus", "getwindowname"}).trimmed();
    }
    static void type(const QString& keys) {
        desktop::run("xdotool", {"key", "--delay", "40", keys});
        desktop::settle(200);
    }
};

// A window with a text box that has the keyboard, as the panel's controls would.
struct FocusedBox {
    QLineEdit box;
    FocusedBox() {
        box.setWindowTitle(QStringLiteral("Pelmlight settings"));
        box.setGeometry(200, 200, 400, 60);
        box.show();
        box.activateWindow();
        box.setFocus();
        desktop::waitUntil([this] { return box.hasFocus() && box.isActiveWindow(); });
    }
};

}  // namespace

TEST_F(ModelOnDesktop, ARecordedShortcutPullsAndKeysDoNotReachThePanelMeanwhile) {
    FocusedBox window;
    ASSERT_TRUE(window.box.hasFocus());

    model.startRecordingShortcut();
    type("k");
    EXPECT_EQ(model.shortcutWarning()(),
              QStringLiteral("Hold Super, Alt, Control or Shift with a key. Esc stops."));
    EXPECT_TRUE(model.recordingShortcut()());
    type("ctrl+alt+k");
    EXPECT_FALSE(model.recordingShortcut()());
    EXPECT_EQ(model.shortcutLabel()(), QStringLiteral("⌃⌥K"));
    EXPECT_EQ(window.box.text(), QString());
    EXPECT_EQ(pulls, 0);

    // The shortcut now pulls from anywhere, also while the box has the keyboard.
    type("ctrl+alt+k");
    EXPECT_EQ(pulls, 1);

    // While recording again the old keys are recorded, not acted on; Escape brings them back.
    model.startRecordingShortcut();
    type("Escape");
    EXPECT_FALSE(model.recordingShortcut()());
    type("ctrl+alt+k");
    EXPECT_EQ(pulls, 2);
    EXPECT_EQ(window.box.text(), QString());
    // Once recording ended the keys are the panel's again.
    type("k");
    EXPECT_EQ(window.box.text(), QStringLiteral("k"));
    model.clearShortcut();
}

TEST_F(ModelOnDesktop, TheItemPickerOpensAboveTheFloatingPanelAndItsChoiceIsKept) {
    // A floating panel like the settings panel, filled with one colour to see what covers it.
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint);
    panel.setStyleSheet(QStringLiteral("background: #ff00ff"));
    panel.setGeometry(0, 0, 1600, 1000);
    panel.show();
    desktop::settle(300);

    const QString item = folder.filePath(QStringLiteral("Reading list.txt"));
    QFile(item).open(QIODevice::WriteOnly);
    bool held = false;
    model.holdOpen = [&](bool on) { held = on; };
    model.chooseOpenItem();
    ASSERT_TRUE(
        desktop::waitUntil([] { return focusTitle() == QStringLiteral("Choose what a pull opens"); }));
    EXPECT_TRUE(held);
    desktop::settle(300);
    const QImage shown = desktop::screenshot();
    desktop::keep(shown, QStringLiteral("item-picker"));
    // The picker covers the middle of the panel.
    EXPECT_NE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0xff, 0x00, 0xff));

    // A second request brings the same picker forward.
    model.chooseOpenItem();
    EXPECT_EQ(model.pickerRepeats, 1);

    // Typing the path into the name box and Return chooses it.
    desktop::run("xdotool", {"type", "--delay", "10", item});
    type("Return");
    ASSERT_TRUE(desktop::waitUntil([&] { return !held; }));
    EXPECT_EQ(model.openItemName(), QStringLiteral("Reading list.txt"));
    EXPECT_TRUE(defaults.contains(keys::OpenItemBookmark));
}
