// Recording the global pull shortcut from the next key pressed with a modifier, clearing it, and the
// warnings of its registration.

#include <QPointer>

#include "platform/global_keys.h"
#include "platform/user_defaults.h"
#include "settings_panel/key_monitor.h"
#include "settings_panel/settings_model.h"
#include "store/event_log.h"
#include "store/keys.h"

namespace pelm {

// Turns a registration result into the line shown to the user; nothing means there is nothing to
// warn of, which is also the answer for a result without a case here.
std::optional<QString> shortcutWarningText(int result, const HotKey::Shortcut& shortcut) {
    switch (result) {
        case HotKey::registered: {
            // Shift alone with a letter or digit takes that capital from every other program.
            const bool shiftOnly = shortcut.modifiers == macmods::shift;
            // The modifiers are compared as a whole, so Shift with Alt gives no warning, and
            // neither does Shift with a key listed in keyNames().
            if (shiftOnly && !HotKey::keyNames().contains(shortcut.keyCode))
                return QStringLiteral("Works, but you can't type that capital in other apps while it's set.");
            return std::nullopt;
        }
        case HotKey::clashesWithDesktop:
            return QStringLiteral("The desktop already uses ") + shortcut.label +
                   QStringLiteral(" (its keyboard settings). Pick another, or turn that one off there.");
        case HotKey::heldElsewhere:
            return QStringLiteral("Another app already uses ") + shortcut.label +
                   QStringLiteral(". It may not reach Pelmlight; pick another.");
        case HotKey::failed:
            return QStringLiteral("The desktop didn't accept ") + shortcut.label +
                   QStringLiteral(". Please pick another.");
        default:
            return std::nullopt;
    }
}

std::optional<HotKey::Shortcut> SettingsModel::savedShortcut() const {
    return HotKey::shortcutFromValue(settings_.defaults().value(keys::PullShortcut));
}

void SettingsModel::refreshShortcut() {
    const auto shortcut = savedShortcut();
    shortcutLabel_.set(shortcut ? std::optional(shortcut->label) : std::nullopt);
    // Registration runs even without a saved shortcut, and the result is then ignored: label and
    // warning both become nothing.
    const int result = hotKey_.registerShortcut(shortcut);
    shortcutWarning_.set(shortcut ? shortcutWarningText(result, *shortcut) : std::nullopt);
}

void SettingsModel::startRecordingShortcut() {
    // A second start would replace the monitor of the recording under way.
    if (recordingShortcut_()) return;
    recordingShortcut_.set(true);
    shortcutWarning_.set(std::nullopt);
    // Pressing the old shortcut now records it rather than pulling.
    hotKey_.unregister();
    // The QPointer turns null when the model is destroyed, so a late key press is reported as not
    // handled instead of reaching a dead object.
    recordMonitor_ = std::make_unique<KeyMonitor>([model = QPointer(this)](const HotKey::KeyPress& press) {
        return model && model->handleRecordingKey(press);
    });
    onLayoutChange();
}

bool SettingsModel::handleRecordingKey(const HotKey::KeyPress& press) {
    if (!recordingShortcut_()) return false;
    const auto shortcut = hotKey_.label(press);
    // Escape and the delete keys are looked at only when the press makes no shortcut, so a
    // combination that label() accepts is recorded whatever its key.
    if (!shortcut) {
        if (press.keyCode == escapeKey) {
            stopRecordingShortcut(true);
        } else if (press.keyCode == deleteKey || press.keyCode == forwardDeleteKey) {
            stopRecordingShortcut(true);
            // The recording has ended by now, so the stop inside clearShortcut returns early, and
            // the shortcut just registered again is removed for good.
            clearShortcut();
        } else {
            shortcutWarning_.set(QStringLiteral("Hold Super, Alt, Control or Shift with a key. Esc stops."));
        }
        return true;
    }
    // Nothing is restored here, since refreshShortcut registers the new shortcut. It reads the
    // stored value, so the value has to be written first.
    stopRecordingShortcut(false);
    settings_.defaults().set(keys::PullShortcut, Value(HotKey::shortcutDictionary(*shortcut)));
    refreshShortcut();
    EventLog::shared().add(QStringLiteral("shortcut"),
                           QStringLiteral("pull shortcut set to ") + shortcut->label);
    return true;
}

void SettingsModel::stopRecordingShortcut(bool restore) {
    // The monitor may be the caller; it goes once its handler has returned.
    KeyMonitor::dispose(std::move(recordMonitor_));
    // Without a recording, as when the panel simply closes, nothing is registered and no layout
    // change is announced.
    if (!recordingShortcut_()) return;
    recordingShortcut_.set(false);
    if (restore) hotKey_.registerShortcut(savedShortcut());
    onLayoutChange();
}

void SettingsModel::clearShortcut() {
    stopRecordingShortcut(false);
    settings_.defaults().remove(keys::PullShortcut);
    hotKey_.unregister();
    shortcutLabel_.set(std::nullopt);
    shortcutWarning_.set(std::nullopt);
    onLayoutChange();
}

void SettingsModel::panelDidClose() {
    markVisibleWhatsNewSeen();
    // A panel closed in the middle of a recording gets the saved shortcut registered again.
    stopRecordingShortcut(true);
}

}  // namespace pelm
