// The pull shortcut: registering, its result codes, its saved form and its label.

#include "system/hot_key.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "store/event_log.h"

using namespace pelm;
using Grab = GlobalKeys::Grab;

namespace {

// The Mac's number for P. Saved shortcuts and labels use the Mac's numbers, and the KeyTable test
// maps this one to display code 33.
constexpr std::uint32_t keyP = 35;
const HotKey::Shortcut commandP{keyP, macmods::command, QStringLiteral("⌘P")};

// Reads the newest entry of the log that the whole program shares, so call it right after the step
// under test: an event added in between would be returned instead. An empty log gives an empty
// string.
QString lastEvent() {
    const auto& events = EventLog::shared().events();
    return events.empty() ? QString() : events.back().kind + QStringLiteral(": ") + events.back().text;
}

}  // namespace

TEST(HotKey, RegisteringAndClearing) {
    fakes::GlobalKeys keys;
    HotKey hotKey(keys);
    int pulls = 0;
    hotKey.onPress = [&] { ++pulls; };

    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::registered);
    ASSERT_TRUE(keys.held);
    EXPECT_EQ(keys.held->first, keyP);
    keys.press();
    EXPECT_EQ(pulls, 1);

    // The same shortcut again: the old one goes first, and the new one works.
    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::registered);
    // One release against two grabs: the first grab was given back before the second was made, so
    // a single hold is left.
    EXPECT_EQ(keys.releases, 1);
    EXPECT_EQ(keys.grabs, 2);

    EXPECT_EQ(hotKey.registerShortcut(std::nullopt), HotKey::cleared);
    EXPECT_FALSE(keys.held);
    EXPECT_FALSE(hotKey.isRegistered());
    keys.press();
    EXPECT_EQ(pulls, 1);
}

TEST(HotKey, KeysHeldElsewhereGiveThreeAndALine) {
    fakes::GlobalKeys keys;
    HotKey hotKey(keys);
    // The second number is the system's own error code. It does not affect the result and shows up
    // only in brackets at the end of the event line.
    keys.outcome = {Grab::heldElsewhere, 10};
    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::heldElsewhere);
    EXPECT_FALSE(hotKey.isRegistered());
    EXPECT_EQ(lastEvent(), "shortcut: pull shortcut ⌘P could not be registered (10)");

    keys.outcome = {Grab::failed, 2};
    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::failed);
    EXPECT_EQ(lastEvent(), "shortcut: pull shortcut ⌘P could not be registered (2)");

    // A desktop that takes shortcuts itself keeps its own keys: ours is not made, and the warning is the
    // desktop's.
    keys.outcome = {Grab::heldByDesktop, 0};
    // The next test gets this same result with the shortcut registered. The code alone therefore
    // does not tell whether the keys are held; isRegistered() does.
    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::clashesWithDesktop);
    EXPECT_FALSE(hotKey.isRegistered());
    EXPECT_EQ(lastEvent(), "shortcut: pull shortcut ⌘P could not be registered (0)");
}

TEST(HotKey, AShortcutOfTheDesktopGivesTwoWhileItIsOn) {
    fakes::GlobalKeys keys;
    HotKey hotKey(keys);
    // Caps Lock in the desktop's entry is left out of the comparison, so Command with Caps Lock
    // still clashes with plain Command. The clash is only a warning here: the grab itself succeeds
    // and stays.
    keys.shortcuts = {{keyP, macmods::command | macmods::capsLock, true, "wm"}};
    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::clashesWithDesktop);
    EXPECT_TRUE(hotKey.isRegistered());
    keys.shortcuts[0].enabled = false;
    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::registered);
    // The same key with Shift added is another shortcut, so an entry that is switched on does not
    // clash either.
    keys.shortcuts = {{keyP, macmods::command | macmods::shift, true, "wm"}};
    EXPECT_EQ(hotKey.registerShortcut(commandP), HotKey::registered);
}

TEST(HotKey, WithoutOnPressAPressDoesNothing) {
    fakes::GlobalKeys keys;
    HotKey hotKey(keys);
    hotKey.registerShortcut(commandP);
    keys.press();  // no crash, nothing to run
    hotKey.unregister();
    EXPECT_FALSE(keys.held);
}

TEST(HotKey, TheSavedForm) {
    const ValueDict saved = HotKey::shortcutDictionary(commandP);
    EXPECT_EQ(saved.at("keyCode"), Value(35));
    EXPECT_EQ(saved.at("modifiers"), Value(256));
    EXPECT_EQ(saved.at("label"), Value("⌘P"));
    EXPECT_EQ(HotKey::shortcutFromDictionary(saved), commandP);

    // Changes one entry in a copy of a good dictionary, so that a refusal below can only come from
    // that entry.
    auto with = [&](const char* key, Value value) {
        ValueDict d = saved;
        d[QString::fromLatin1(key)] = std::move(value);
        return HotKey::shortcutFromDictionary(d);
    };
    EXPECT_FALSE(with("modifiers", Value(1024)));  // Caps Lock alone
    EXPECT_FALSE(with("keyCode", Value("35")));
    // A fraction is refused and not cut down to 35, which would silently choose P.
    EXPECT_FALSE(with("keyCode", Value(35.5)));
    EXPECT_FALSE(with("label", Value(3)));
    // This is 2 to the power of 32, one more than a 32-bit key code can hold. Narrowed without a
    // range check it would become 0, which is a real key: the one labelled A below.
    EXPECT_FALSE(with("keyCode", Value(std::int64_t(4294967296LL))));
    EXPECT_FALSE(with("keyCode", Value(-1)));
    // 0x1b00 is Control, Option, Shift and Command together, and 0x400 is Caps Lock. Caps Lock is
    // accepted beside a modifier that counts, though not alone.
    EXPECT_TRUE(with("modifiers", Value(0x1b00 | 0x400)));
    ValueDict missing = saved;
    missing.erase("label");
    EXPECT_FALSE(HotKey::shortcutFromDictionary(missing));
    EXPECT_FALSE(HotKey::shortcutFromValue(Value("not a dictionary")));
    EXPECT_FALSE(HotKey::shortcutFromValue(std::nullopt));
}

TEST(HotKey, Labels) {
    fakes::GlobalKeys keys;
    // What the keyboard layout types for a key, in lower case. The label puts it in upper case,
    // also beyond ASCII: ä becomes Ä.
    keys.names = {{0, QStringLiteral("a")}, {0x27, QStringLiteral("ä")}};
    HotKey hotKey(keys);
    // The four flags are Control, Option, Shift and Command, and the label writes their signs in
    // that same order.
    EXPECT_EQ(hotKey.label({49, true, true, true, true})->label, "⌃⌥⇧⌘Space");
    EXPECT_EQ(hotKey.label({49, true, true, true, true})->modifiers, 0x1b00u);
    EXPECT_EQ(hotKey.label({53, false, false, false, true})->label, "⌘Esc");
    EXPECT_EQ(hotKey.label({0, false, false, false, true})->label, "⌘A");
    EXPECT_EQ(hotKey.label({96, true, true, false, false})->label, "⌃⌥F5");
    EXPECT_EQ(hotKey.label({0x27, false, false, true, false})->label, "⇧Ä");
    EXPECT_EQ(hotKey.label({0x62, false, false, false, true})->label, "⌘F7");
    // 0x5f is 95. It has neither a fixed name nor one from the layout, so the label falls back to
    // the number.
    EXPECT_EQ(hotKey.label({0x5f, false, false, false, true})->label, "⌘Key 95");
    // A key without a modifier gives no shortcut at all, since grabbing it would take a plain
    // letter from every program.
    EXPECT_FALSE(hotKey.label({0, false, false, false, false}));
    // As many names as there are codes in the list of the KeyTable test below; a newly named key
    // belongs in both places.
    EXPECT_EQ(HotKey::keyNames().size(), 35u);
}

// Recording takes two steps: fromNative() turns the display's code and Qt's modifiers into a
// KeyPress, and label() turns that into a shortcut with its text.
TEST(HotKey, ARecordedQtKeyEventBecomesTheMacsNumbers) {
    // X key code 33 is P; Qt calls Super "Meta".
    const auto press = HotKey::KeyPress::fromNative(33, Qt::MetaModifier | Qt::ShiftModifier);
    ASSERT_TRUE(press);
    fakes::GlobalKeys keys;
    keys.names = {{keyP, QStringLiteral("p")}};
    HotKey hotKey(keys);
    const auto shortcut = hotKey.label(*press);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->keyCode, keyP);
    EXPECT_EQ(shortcut->modifiers, macmods::command | macmods::shift);
    EXPECT_EQ(shortcut->label, "⇧⌘P");
    EXPECT_EQ(HotKey::KeyPress::fromNative(33, Qt::ControlModifier | Qt::AltModifier)->option, true);
    // A display code without a Mac counterpart gives no KeyPress, even with a modifier held.
    EXPECT_FALSE(HotKey::KeyPress::fromNative(255, Qt::ControlModifier));
}

TEST(KeyTable, MacCodesAndDisplayCodesGoBothWays) {
    // P, Space, Escape and F5 on an X server's evdev codes.
    EXPECT_EQ(nativeKeyCodeForMac(35), 33u);
    EXPECT_EQ(nativeKeyCodeForMac(49), 65u);
    EXPECT_EQ(nativeKeyCodeForMac(53), 9u);
    EXPECT_EQ(nativeKeyCodeForMac(96), 71u);
    // Goes through codes 0 to 127 and skips those without a display code. If two Mac codes shared
    // one display code, the way back could return only one of them and the other would fail here.
    for (std::uint32_t mac = 0; mac < 128; ++mac) {
        if (auto native = nativeKeyCodeForMac(mac)) {
            EXPECT_EQ(macKeyCodeForNative(*native), mac);
        }
    }
    // These keys are named by fixed code and not by the layout, so each one needs a display code
    // or its shortcut could be shown but not grabbed.
    for (std::uint32_t named :
         {36, 48, 49, 51,  53,  117, 115, 119, 116, 121, 123, 124, 126, 125, 122, 120, 99, 118,
          96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 106, 64,  79,  80,  90,  76}) {
        EXPECT_TRUE(nativeKeyCodeForMac(named)) << named;
    }
    EXPECT_FALSE(nativeKeyCodeForMac(0x5f));
}
