/*
 * Follows a pull shortcut from the key press through the model's recording state to the stored
 * value, the label, the warning and the key the rig holds. Starting a recording lets go of the
 * shortcut in use, and handleRecordingKey() then decides what a press means. A plain key only
 * brings up a hint, while Escape, a delete key or a combination with a modifier ends the
 * recording. Closing the panel ends it too, with the old shortcut back in place.
 */
#include <gtest/gtest.h>

#include "model_rig.h"
#include "platform/global_keys.h"
#include "platform/user_defaults.h"
#include "store/keys.h"

using modelrig::ModelRig;
using pelm::HotKey;
using pelm::Value;

namespace {

constexpr std::uint32_t keyK = 40;
constexpr std::uint32_t keyF5 = 96;

HotKey::KeyPress press(std::uint32_t key, bool shift = false, bool command = false) {
    HotKey::KeyPress p;
    p.keyCode = key;
    p.shift = shift;
    p.command = command;
    return p;
}

// A rig that starts out with ⌘K saved and held. The base class builds the model before the key is
// stored, so refreshShortcut() is needed to read the shortcut and grab it. The name for K is set
// first because labels of newly recorded shortcuts are made from it.
struct Recording : ModelRig {
    Recording() {
        keys.names[keyK] = QStringLiteral("K");
        defaults().set(
            pelm::keys::PullShortcut,
            Value(HotKey::shortcutDictionary({keyK, pelm::macmods::command, QStringLiteral("⌘K")})));
        model.refreshShortcut();
    }
    // held is empty while nothing is grabbed, and an empty optional never equals a pair, so this
    // is false then too.
    bool oldShortcutHeld() const {
        return keys.held == std::make_pair(keyK, std::uint32_t(pelm::macmods::command));
    }
};

}  // namespace

TEST(ShortcutRecording, EscapeRestoresTheSavedShortcut) {
    Recording rig;
    ASSERT_TRUE(rig.oldShortcutHeld());
    rig.model.startRecordingShortcut();
    // Starting twice must act like starting once: a single Escape below still ends the recording
    // and brings the old shortcut back.
    rig.model.startRecordingShortcut();
    EXPECT_TRUE(rig.model.recordingShortcut()());
    EXPECT_TRUE(rig.model.isRecordingMonitorInstalled());
    // The old shortcut is recorded now, not acted on.
    EXPECT_FALSE(rig.keys.held);

    // The result tells whether the recording used up the key. True keeps the press from going
    // further, and false, as at the end of this test, lets it pass.
    EXPECT_TRUE(rig.model.handleRecordingKey(press(pelm::SettingsModel::escapeKey)));
    EXPECT_FALSE(rig.model.recordingShortcut()());
    EXPECT_FALSE(rig.model.isRecordingMonitorInstalled());
    EXPECT_TRUE(rig.oldShortcutHeld());
    EXPECT_EQ(rig.model.shortcutLabel()(), QStringLiteral("⌘K"));
    EXPECT_TRUE(rig.logged(QStringLiteral("shortcut")).empty());
    // Keys pass again once recording ended.
    EXPECT_FALSE(rig.model.handleRecordingKey(press(keyK)));
}

TEST(ShortcutRecording, DeleteClearsTheShortcut) {
    for (const auto key : {pelm::SettingsModel::deleteKey, pelm::SettingsModel::forwardDeleteKey}) {
        Recording rig;
        rig.model.startRecordingShortcut();
        EXPECT_TRUE(rig.model.handleRecordingKey(press(key)));
        EXPECT_FALSE(rig.model.recordingShortcut()());
        // Clearing removes the stored key altogether and leaves no empty shortcut behind.
        EXPECT_FALSE(rig.defaults().contains(pelm::keys::PullShortcut));
        EXPECT_FALSE(rig.model.shortcutLabel()());
        EXPECT_FALSE(rig.model.shortcutWarning()());
        EXPECT_FALSE(rig.keys.held);
    }
}

TEST(ShortcutRecording, APlainKeyAsksForAModifierThenShiftKIsSavedWithItsWarning) {
    Recording rig;
    rig.model.startRecordingShortcut();
    // The plain key is used up but not saved, and the recording goes on, so the next press can
    // still set a shortcut.
    EXPECT_TRUE(rig.model.handleRecordingKey(press(keyK)));
    EXPECT_TRUE(rig.model.recordingShortcut()());
    EXPECT_EQ(rig.model.shortcutWarning()(),
              QStringLiteral("Hold Super, Alt, Control or Shift with a key. Esc stops."));

    EXPECT_TRUE(rig.model.handleRecordingKey(press(keyK, true)));
    EXPECT_FALSE(rig.model.recordingShortcut()());
    EXPECT_EQ(rig.model.shortcutLabel()(), QStringLiteral("⇧K"));
    EXPECT_EQ(rig.model.shortcutWarning()(),
              QStringLiteral("Works, but you can't type that capital in other apps while it's set."));
    // The new combination is grabbed as soon as it is recorded, without a further refresh.
    EXPECT_EQ(rig.keys.held, std::make_pair(keyK, std::uint32_t(pelm::macmods::shift)));
    EXPECT_EQ(HotKey::shortcutFromValue(rig.defaults().value(pelm::keys::PullShortcut))->label,
              QStringLiteral("⇧K"));
    EXPECT_EQ(rig.logged(QStringLiteral("shortcut")), QStringList{QStringLiteral("pull shortcut set to ⇧K")});

    // A named key and a second modifier leave the capitals alone.
    for (const auto& key : {press(keyF5, true), press(keyK, true, true)}) {
        rig.model.startRecordingShortcut();
        rig.model.handleRecordingKey(key);
        EXPECT_FALSE(rig.model.shortcutWarning()());
    }
    // Shift with Escape has a modifier, so it is a shortcut.
    rig.model.startRecordingShortcut();
    // Escape cancels only without a modifier. With Shift it is saved like another key, under the
    // name the desktop gives it.
    rig.model.handleRecordingKey(press(pelm::SettingsModel::escapeKey, true));
    EXPECT_EQ(rig.model.shortcutLabel()(),
              QStringLiteral("⇧") + rig.hotKey.keyName(pelm::SettingsModel::escapeKey));
}

TEST(ShortcutRecording, RegistrationProblemsShowTheirWarning) {
    Recording rig;
    rig.keys.outcome = {pelm::GlobalKeys::Grab::heldElsewhere, 10};
    // The refresh grabs the saved shortcut again and now meets the scripted refusal. The label
    // stays, so the user can see which shortcut the warning is about.
    rig.model.refreshShortcut();
    EXPECT_EQ(rig.model.shortcutWarning()(),
              QStringLiteral("Another app already uses ⌘K. It may not reach Pelmlight; pick another."));
    EXPECT_EQ(rig.model.shortcutLabel()(), QStringLiteral("⌘K"));

    const HotKey::Shortcut shortcut{keyK, pelm::macmods::command, QStringLiteral("⌘K")};
    // The other outcomes are put to the text function directly, so the rig need not bring each one
    // about. A cleared shortcut has nothing to warn of and gives no text.
    EXPECT_EQ(pelm::shortcutWarningText(HotKey::clashesWithDesktop, shortcut),
              QStringLiteral("The desktop already uses ⌘K (its keyboard settings). Pick another, or turn "
                             "that one off there."));
    EXPECT_EQ(pelm::shortcutWarningText(HotKey::failed, shortcut),
              QStringLiteral("The desktop didn't accept ⌘K. Please pick another."));
    EXPECT_FALSE(pelm::shortcutWarningText(HotKey::cleared, shortcut));
}

TEST(ShortcutRecording, ClosingThePanelEndsTheRecording) {
    Recording rig;
    rig.model.startRecordingShortcut();
    rig.model.panelDidClose();
    EXPECT_FALSE(rig.model.recordingShortcut()());
    EXPECT_FALSE(rig.model.isRecordingMonitorInstalled());
    EXPECT_TRUE(rig.oldShortcutHeld());
}

TEST(ShortcutRecording, ASavedShortcutWithoutModifiersIsNone) {
    ModelRig rig;
    // The stored form is written by hand with modifiers 0, a state that recording does not save,
    // since a plain key only asks for a modifier.
    rig.defaults().set(pelm::keys::PullShortcut,
                       Value(pelm::ValueDict{{QStringLiteral("keyCode"), Value(int(keyK))},
                                             {QStringLiteral("modifiers"), Value(0)},
                                             {QStringLiteral("label"), Value("K")}}));
    rig.model.refreshShortcut();
    EXPECT_FALSE(rig.model.shortcutLabel()());
    EXPECT_FALSE(rig.keys.held);
    // An empty held could also follow a grab that failed. The count of zero shows that none was
    // tried.
    EXPECT_EQ(rig.keys.grabs, 0);
}
