/*
 * Keeps one global shortcut grabbed, passes its presses to onPress, and converts shortcuts to and
 * from their label and saved form. A key press becomes a Shortcut through KeyPress::fromNative and
 * label(), a saved one through shortcutFromValue(); registerShortcut() takes either and answers
 * with a code. registered_ is filled only after a successful grab, and unregister() relies on it.
 * Key codes and modifier masks are the Mac's throughout.
 */
#include "system/hot_key.h"

#include "platform/main_thread.h"
#include "store/event_log.h"

namespace pelm {

HotKey& HotKey::shared() {
    static HotKey instance(GlobalKeys::shared());
    return instance;
}

HotKey::HotKey(GlobalKeys& keys) : keys_(keys) {
    // GlobalKeys has one slot for presses, so a second HotKey over the same keys would take them
    // from the first. Going through firePull lets onPress be set or changed later.
    keys_.onPressed = [this] { firePull(); };
}

HotKey::~HotKey() {
    keys_.onPressed = nullptr;
}

void HotKey::unregister() {
    if (registered_) keys_.release();
    registered_.reset();
}

// A refusal leaves no shortcut at all: the old one is already gone and is not put back, so a
// caller that wants it must register it again.
int HotKey::registerShortcut(const std::optional<Shortcut>& shortcut) {
    assertMainThread();
    // The old registration goes first, whatever follows; also when the same keys come again.
    unregister();
    if (!shortcut) return cleared;

    const auto outcome = keys_.grab(shortcut->keyCode, shortcut->modifiers);
    switch (outcome.grab) {
        case GlobalKeys::Grab::grabbed:
            registered_ = shortcut;
            // clashesWithDesktop has two meanings: here the keys are grabbed all the same, under
            // heldByDesktop below they are not. isRegistered() tells the two apart.
            return clashesWithSystemShortcut(shortcut->keyCode, shortcut->modifiers) ? clashesWithDesktop
                                                                                     : registered;
        case GlobalKeys::Grab::heldElsewhere:
            // The Mac then registers the keys as shared. An X display gives a key to one program only, so
            // the shared registration fails as well, and is logged.
            logFailure(*shortcut, outcome.status);
            return heldElsewhere;
        case GlobalKeys::Grab::heldByDesktop:
            // A desktop that runs shortcuts itself would give the keys to its own: ours is not made.
            logFailure(*shortcut, outcome.status);
            return clashesWithDesktop;
        case GlobalKeys::Grab::failed:
            break;
    }
    logFailure(*shortcut, outcome.status);
    return failed;
}

void HotKey::logFailure(const Shortcut& shortcut, int status) {
    EventLog::shared().add(QStringLiteral("shortcut"), QStringLiteral("pull shortcut ") + shortcut.label +
                                                           QStringLiteral(" could not be registered (") +
                                                           QString::number(status) + QStringLiteral(")"));
}

void HotKey::firePull() {
    if (onPress) onPress();
}

ValueDict HotKey::shortcutDictionary(const Shortcut& shortcut) {
    // shortcutFromDictionary reads these same three names and refuses a dictionary that lacks one,
    // so both must change together.
    return {{QStringLiteral("keyCode"), Value(static_cast<std::int64_t>(shortcut.keyCode))},
            {QStringLiteral("modifiers"), Value(static_cast<std::int64_t>(shortcut.modifiers))},
            {QStringLiteral("label"), Value(shortcut.label)}};
}

std::optional<HotKey::Shortcut> HotKey::shortcutFromDictionary(const ValueDict& dictionary) {
    auto entry = [&](const char* key) -> const Value* {
        auto it = dictionary.find(QString::fromLatin1(key));
        return it == dictionary.end() ? nullptr : &it->second;
    };
    // Whole numbers only: a stored 35.0 is a number with a fraction, not an integer.
    const Value* keyCode = entry("keyCode");
    if (!keyCode || !keyCode->isInteger()) return std::nullopt;
    const Value* modifiers = entry("modifiers");
    if (!modifiers || !modifiers->isInteger()) return std::nullopt;
    const Value* label = entry("label");
    if (!label || !label->text()) return std::nullopt;
    const std::int64_t code = *keyCode->integer();
    const std::int64_t mask = *modifiers->integer();
    // A key with none of the four modifiers is refused, as in label(): grabbed globally, it would
    // be lost for plain typing. Other bits in the mask are let through and kept.
    if ((mask & macmods::fourKeys) == 0) return std::nullopt;
    constexpr std::int64_t largest = 4294967295LL;
    // Both must fit 32 bits before the casts, which would wrap: 4294967332 would turn into 36, the
    // Return key.
    if (code < 0 || code > largest || mask < 0 || mask > largest) return std::nullopt;
    return Shortcut{static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(mask), *label->text()};
}

std::optional<HotKey::Shortcut> HotKey::shortcutFromValue(const std::optional<Value>& value) {
    if (!value || !value->dict()) return std::nullopt;
    return shortcutFromDictionary(*value->dict());
}

const std::map<std::uint32_t, QString>& HotKey::keyNames() {
    static const std::map<std::uint32_t, QString> names = {
        {36, QStringLiteral("Return")},     {48, QStringLiteral("Tab")},   {49, QStringLiteral("Space")},
        {51, QStringLiteral("Delete")},     {53, QStringLiteral("Esc")},   {117, QStringLiteral("⌦")},
        {115, QStringLiteral("Home")},      {119, QStringLiteral("End")},  {116, QStringLiteral("Page Up")},
        {121, QStringLiteral("Page Down")}, {123, QStringLiteral("←")},    {124, QStringLiteral("→")},
        {126, QStringLiteral("↑")},         {125, QStringLiteral("↓")},    {122, QStringLiteral("F1")},
        {120, QStringLiteral("F2")},        {99, QStringLiteral("F3")},    {118, QStringLiteral("F4")},
        {96, QStringLiteral("F5")},         {97, QStringLiteral("F6")},    {98, QStringLiteral("F7")},
        {100, QStringLiteral("F8")},        {101, QStringLiteral("F9")},   {109, QStringLiteral("F10")},
        {103, QStringLiteral("F11")},       {111, QStringLiteral("F12")},  {105, QStringLiteral("F13")},
        {107, QStringLiteral("F14")},       {113, QStringLiteral("F15")},  {106, QStringLiteral("F16")},
        {64, QStringLiteral("F17")},        {79, QStringLiteral("F18")},   {80, QStringLiteral("F19")},
        {90, QStringLiteral("F20")},        {76, QStringLiteral("Enter")},
    };
    return names;
}

QString HotKey::keyName(std::uint32_t keyCode) const {
    const auto& names = keyNames();
    // The table comes before the keyboard's own name, and the bare number last: 49 gives "Space",
    // a key named "a" gives "A", and a code 200 without a name gives "Key 200".
    if (auto it = names.find(keyCode); it != names.end()) return it->second;
    if (auto name = keys_.keyName(keyCode); name && !name->isEmpty()) return name->toUpper();
    return QStringLiteral("Key ") + QString::number(keyCode);
}

std::optional<HotKey::KeyPress> HotKey::KeyPress::fromNative(std::uint32_t nativeScanCode,
                                                             Qt::KeyboardModifiers modifiers) {
    const auto code = macKeyCodeForNative(nativeScanCode);
    if (!code) return std::nullopt;
    // Alt stands for Option and Super for Command; other Qt flags, such as the keypad's, are
    // dropped.
    return KeyPress{*code, modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier),
                    modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::MetaModifier)};
}

std::optional<HotKey::Shortcut> HotKey::label(const KeyPress& press) const {
    // Symbols are added in a fixed order, not in that of pressing, so the same keys get the same
    // label; this matters because comparing two Shortcuts includes the label. Control and Shift
    // with code 49 give "⌃⇧Space".
    QString symbols;
    std::uint32_t mask = 0;
    // The comma keeps both assignments under the `if`.
    if (press.control) symbols += QStringLiteral("⌃"), mask |= macmods::control;
    if (press.option) symbols += QStringLiteral("⌥"), mask |= macmods::option;
    if (press.shift) symbols += QStringLiteral("⇧"), mask |= macmods::shift;
    if (press.command) symbols += QStringLiteral("⌘"), mask |= macmods::command;
    if (mask == 0) return std::nullopt;
    return Shortcut{press.keyCode, mask, symbols + keyName(press.keyCode)};
}

bool HotKey::symbolicHotKeyMatches(const DesktopShortcut& entry, std::uint32_t keyCode,
                                   std::uint32_t maskedModifiers) {
    // The caller masks its modifiers first: with a bit outside the four, no entry could match.
    // Disabled entries do not count.
    return entry.enabled && entry.keyCode == keyCode &&
           (entry.modifiers & macmods::fourKeys) == maskedModifiers;
}

bool HotKey::clashesWithSystemShortcut(std::uint32_t keyCode, std::uint32_t modifiers) const {
    const std::uint32_t masked = modifiers & macmods::fourKeys;
    for (const auto& entry : keys_.desktopShortcuts()) {
        if (symbolicHotKeyMatches(entry, keyCode, masked)) return true;
    }
    return false;
}

}  // namespace pelm
