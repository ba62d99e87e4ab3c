// What the store keeps and reads for a set of settings files: the file as the launch leaves it and the
// reading of every setting, byte for byte. A change to where a default, a bound or a migration is declared
// must leave all of it as it is.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "fixture.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

// Seventeen significant digits tell any two doubles apart, so a reading that changes in its last
// bit shows up. That is why a stored 0.3 is expected as 0.29999999999999999 and 0.975 as
// 0.97499999999999998, while 50 stays "50". Nothing stored gives "none", which keeps an absent
// number apart from 0.
QString shown(const std::optional<double>& v) {
    return v ? QString::number(*v, 'g', 17) : QStringLiteral("none");
}

// An empty text that is present prints as nothing and an absent one as "none", so the expected
// lines keep the two apart.
QString shown(const std::optional<QString>& v) {
    return v ? *v : QStringLiteral("none");
}

// One line per reading, in the order the store declares them.
QString readings(Settings& s) {
    // Some readings go through the getters of Settings, which clamp and fall back, while others
    // ask the defaults directly and apply no bounds. A stored RestingOpacity of 7 therefore
    // appears twice: as 1 from the getter and as 7 from the defaults.
    const UserDefaults& d = s.defaults();
    QStringList lines;
    const auto add = [&](const char* name, const QString& value) {
        lines << QString::fromLatin1(name) + QStringLiteral(": ") + value;
    };
    const auto yes = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QStringList actions;
    // No stored list and a stored list that names no action are different answers: the first
    // prints "none", the second "[]". The brackets carry that difference, since joining an empty
    // list gives an empty text.
    if (auto a = s.actions()) {
        for (auto action : *a) actions << Settings::actionNames.raw(action);
        add("actions", QLatin1Char('[') + actions.join(u',') + QLatin1Char(']'));
    } else {
        add("actions", QStringLiteral("none"));
    }
    QStringList orDefault;
    // The default stands in only for an absent list. With ["fidget"] stored the set is empty and
    // stays so, and the line ends after its colon; with nothing stored it says darkLight.
    for (auto action : actionsOrDefault(s.actions())) orDefault << Settings::actionNames.raw(action);
    add("actions or default", orDefault.join(u','));
    add("website", shown(d.textValue(keys::WebsiteAddress)));
    // No bounds apply here: 99999999999, which is beyond 32 bits, and -4 both come back as stored.
    add("coffee minutes", QString::number(d.integerValue(keys::CoffeeMinutes)));
    // A value of another type reads as false, even for a key that reads as true when absent.
    // SoundOn stored as "yes" and IdleFlicker stored as 0 both give false, and ClickMode stored as
    // 1 does too.
    add("reverse", yes(d.boolValue(keys::Reverse)));
    add("picture lit", yes(d.boolValue(keys::PictureLit)));
    add("design", shown(s.designID()));
    // Without a stored percent this falls back to the art size's name, so the case that ends up
    // with ArtSize "large" and no SizePercent reads 150.
    add("size percent", shown(s.sizePercent()));
    add("cord style", cordStyleNames.raw(s.cordStyle()));
    add("glow size", glowSizeNames.raw(s.glowSize()));
    // The first three are the designs a fresh install writes lengths for. No case stores a length
    // for 99-other, so its lines show what an unlisted design gives. The label is the same for
    // each design, so the ID goes into the value to tell the lines apart.
    for (const auto* id : {"00-edison", "02-bauble", "03-oiri", "99-other"}) {
        const QString design = QString::fromLatin1(id);
        add("cord length", design + QLatin1Char(' ') + shown(s.cordLength(design)));
        add("top cord length", design + QLatin1Char(' ') + shown(s.topCordLength(design)));
    }
    // The entries keep their stored order, and one that is not text is left out: ["b", 3, "a"]
    // reads as b,a.
    add("hidden pull cords", s.hiddenPullCords().join(u','));
    add("pull side left", yes(s.pullSideLeft()));
    add("slot placement", slotPlacementNames.raw(s.slotPlacement()));
    add("fairy lights", Settings::fairyLightsNames.raw(s.fairyLights()));
    add("swing", swingPresetNames.raw(s.swing()));
    // With no usable offset stored the answer is worked out from the argument, and 51 gives 34. A
    // stored text such as "x" counts as nothing usable, while a stored 80 is returned as it is.
    add("cord offset", shown(s.cordOffsetFromRight(51)));
    add("sound on", yes(d.boolValue(keys::SoundOn)));
    add("flicker sound", Settings::flickerSoundNames.raw(s.flickerSound()));
    add("resting opacity", shown(s.restingOpacity()));
    add("resting opacity stored", shown(d.doubleValue(keys::RestingOpacity)));
    add("idle flicker", yes(d.boolValue(keys::IdleFlicker)));
    add("click mode", yes(d.boolValue(keys::ClickMode)));
    add("always still", yes(d.boolValue(keys::AlwaysStill)));
    add("full screen", yes(d.boolValue(keys::ShowInFullScreenApps)));
    add("wallpaper dark", shown(s.wallpaperPath(true)));
    add("wallpaper light", shown(s.wallpaperPath(false)));
    add("wallpaper all screens", yes(d.boolValue(keys::WallpaperAllScreens)));
    // Tab names from earlier versions are translated on reading only: the file goes on saying
    // "cordGlow" while the reading is lookFeel, and "sound" or "behaviour" reads as
    // soundBehaviour. A name that stands for no tab falls back to pullAction, as a missing one
    // does.
    const QString tab = d.textValue(keys::MenuTab).value_or(QString());
    add("menu tab", menuTabNames.raw(menuTabNamed(tab).value_or(MenuTab::pullAction)));
    // The stored scale and the scale of the stored size are separate readings because they may
    // differ. After a scale of 0.85 is set, the stored scale is 0.85, yet the nearest size is
    // small, whose own scale is 0.8.
    add("menu scale stored", shown(d.doubleValue(keys::MenuScale)));
    add("menu size", menuSizeNames.raw(s.menuSize()));
    add("menu size scale", shown(menuSizeScale(s.menuSize())));
    // Only a whole number counts as a build, so a stored 12.5 reads as "none".
    add("last run build", s.lastRunBuild() ? QString::number(*s.lastRunBuild()) : QStringLiteral("none"));
    add("whats new unseen", s.whatsNewUnseen().join(u','));
    return lines.join(u'\n');
}

// One launch and what is expected of it. Null pointers mark the parts a case does without; a null
// given for the function makes an empty std::function, which tests as false and is not called.
struct Case {
    const char* name;
    // The domain's file before the launch; nothing: no file.
    const char* stored;
    // The old identifier's file; nothing: none.
    const char* oldDomain;
    // What happens after the launch, before the file and the readings are taken.
    std::function<void(Settings&)> then;
    // Compared as a whole, so key order, indentation, the ".0" of doubles and the final line break
    // all count. Where the launch has nothing to change, the text is the input exactly as it was
    // laid out, odd values included.
    const char* expectedFile;
    // The lines are joined without a final line break, so each expected text must end right after
    // its last value.
    const char* expectedReadings;
};

// ASSERT_TRUE returns from the function it stands in, which must therefore return void. A failure
// here leaves only this helper: the test is marked as failed, but its body goes on. The file is
// closed on return, so its text is on disk before the defaults are opened.
void write(const QString& path, const char* text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

// Two cases pin the migration. BlinkingLights false becomes FairyLights "off", while true is just
// dropped. The 02-bauble cord length moves to the top cord at a third of its value, 60 to 20 and
// 90 to 30, while the 30 of 00-edison stays. Size 2 becomes ArtSize "large", and of music,
// darkLight and coffee only darkLight remains. From the old identifier's file,
// MusicPermissionAsked and the window frame are not carried over.
TEST(Readings, EachSettingsFileKeepsWhatItStoresAndReads) {
    // A fresh install writes values that differ from what an absent key reads as. It stores
    // GlowSize "medium", FlickerSound "a", RestingOpacity 0.75 and Reverse true, whereas a file
    // without those keys reads as large, c, 0.5 and false. Someone with earlier settings thus
    // keeps the former look. PictureLit, by contrast, reads as true without being written.
    // Changing either set of values shows up in different cases below.
    const std::vector<Case> cases{
        {"fresh install", nullptr, nullptr, nullptr, R"x({
  "AlwaysStill": false,
  "ArtSize": "medium",
  "ClickMode": false,
  "CordLengths": {
    "00-edison": 50.0,
    "02-bauble": 50.0,
    "03-oiri": 50.0
  },
  "CordStyle": "classic",
  "DefaultsRound": 17,
  "Design": "00-edison",
  "FlickerSound": "a",
  "GlowSize": "medium",
  "IdleFlicker": true,
  "MenuScale": 0.975,
  "MenuSize": "medium",
  "MovedFromOldAppID": true,
  "PullSide": "right",
  "RestingOpacity": 0.75,
  "Reverse": true,
  "ShowInFullScreenApps": false,
  "SizePercent": 100.0,
  "SoundOn": true,
  "Swing": "natural",
  "TopCordLengths": {
    "00-edison": 50.0,
    "02-bauble": 50.0,
    "03-oiri": 50.0
  }
}
)x",
         R"x(actions: none
actions or default: darkLight
website: none
coffee minutes: 0
reverse: true
picture lit: true
design: 00-edison
size percent: 100
cord style: classic
glow size: medium
cord length: 00-edison 50
top cord length: 00-edison 50
cord length: 02-bauble 50
top cord length: 02-bauble 50
cord length: 03-oiri 50
top cord length: 03-oiri 50
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: 
pull side left: false
slot placement: menuBar
fairy lights: a
swing: natural
cord offset: 34
sound on: true
flicker sound: a
resting opacity: 0.75
resting opacity stored: 0.75
idle flicker: true
click mode: false
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: pullAction
menu scale stored: 0.97499999999999998
menu size: medium
menu size scale: 0.97499999999999998
last run build: none
whats new unseen: )x"},
        {"fresh install, then a reset", nullptr, nullptr,
         [](Settings& s) {
             // The length dictionaries are rebuilt from the IDs given, not merged. 02-bauble and
             // 03-oiri lose the 50 they had from the install, and 05-lantern gains one. With an
             // empty list of IDs, as in a later case, both dictionaries are written empty.
             s.resetToDefaults({QStringLiteral("00-edison"), QStringLiteral("05-lantern")});
         },
         R"x({
  "AlwaysStill": false,
  "ArtSize": "medium",
  "ClickMode": false,
  "CordLengths": {
    "00-edison": 50.0,
    "05-lantern": 50.0
  },
  "CordStyle": "classic",
  "DefaultsRound": 17,
  "Design": "00-edison",
  "FlickerSound": "a",
  "GlowSize": "medium",
  "IdleFlicker": true,
  "MenuScale": 0.975,
  "MenuSize": "medium",
  "MovedFromOldAppID": true,
  "PullSide": "right",
  "RestingOpacity": 0.75,
  "Reverse": true,
  "ShowInFullScreenApps": false,
  "SizePercent": 100.0,
  "SoundOn": true,
  "Swing": "natural",
  "TopCordLengths": {
    "00-edison": 50.0,
    "05-lantern": 50.0
  }
}
)x",
         R"x(actions: none
actions or default: darkLight
website: none
coffee minutes: 0
reverse: true
picture lit: true
design: 00-edison
size percent: 100
cord style: classic
glow size: medium
cord length: 00-edison 50
top cord length: 00-edison 50
cord length: 02-bauble none
top cord length: 02-bauble none
cord length: 03-oiri none
top cord length: 03-oiri none
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: 
pull side left: false
slot placement: menuBar
fairy lights: a
swing: natural
cord offset: 34
sound on: true
flicker sound: a
resting opacity: 0.75
resting opacity stored: 0.75
idle flicker: true
click mode: false
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: pullAction
menu scale stored: 0.97499999999999998
menu size: medium
menu size scale: 0.97499999999999998
last run build: none
whats new unseen: )x"},
        {"an earlier install with old names and values",
         R"({"Design": "02-bauble", "BlinkingLights": false, "CordLengths": {"02-bauble": 60, "00-edison": 30},
             "Size": 2, "PelmDoes": ["music", "darkLight", "coffee"], "FlickerSound": "old",
             "MenuTab": "cordGlow", "BulbShape": "pear", "GlowLevel": 3, "Sway": 1, "CordLength": 12})",
         nullptr, nullptr, R"x({
  "ArtSize": "large",
  "CordLengths": {
    "00-edison": 30
  },
  "DefaultsRound": 17,
  "Design": "02-bauble",
  "FairyLights": "off",
  "MenuTab": "cordGlow",
  "MovedFromOldAppID": true,
  "PelmDoes": ["darkLight"],
  "Reverse": false,
  "TopCordLengths": {
    "02-bauble": 20.0
  }
}
)x",
         R"x(actions: [darkLight]
actions or default: darkLight
website: none
coffee minutes: 0
reverse: false
picture lit: true
design: 02-bauble
size percent: 150
cord style: classic
glow size: large
cord length: 00-edison 30
top cord length: 00-edison none
cord length: 02-bauble none
top cord length: 02-bauble 20
cord length: 03-oiri none
top cord length: 03-oiri none
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: 
pull side left: false
slot placement: menuBar
fairy lights: off
swing: natural
cord offset: 34
sound on: true
flicker sound: c
resting opacity: 0.5
resting opacity stored: 0.5
idle flicker: true
click mode: false
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: lookFeel
menu scale stored: 0
menu size: medium
menu size scale: 0.97499999999999998
last run build: none
whats new unseen: )x"},
        {"the old identifier's settings", nullptr,
         R"({"ClickMode": true, "MusicPermissionAsked": true, "NSWindow Frame": "x", "RestingOpacity": 0.3,
             "MenuTab": "sound", "BlinkingLights": true, "CordLengths": {"02-bauble": 90}})",
         nullptr, R"x({
  "ClickMode": true,
  "CordLengths": {},
  "DefaultsRound": 17,
  "MenuTab": "sound",
  "MovedFromOldAppID": true,
  "RestingOpacity": 0.3,
  "Reverse": false,
  "TopCordLengths": {
    "02-bauble": 30.0
  }
}
)x",
         R"x(actions: none
actions or default: darkLight
website: none
coffee minutes: 0
reverse: false
picture lit: true
design: none
size percent: 100
cord style: classic
glow size: large
cord length: 00-edison none
top cord length: 00-edison none
cord length: 02-bauble none
top cord length: 02-bauble 30
cord length: 03-oiri none
top cord length: 03-oiri none
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: 
pull side left: false
slot placement: menuBar
fairy lights: a
swing: natural
cord offset: 34
sound on: true
flicker sound: c
resting opacity: 0.29999999999999999
resting opacity stored: 0.29999999999999999
idle flicker: true
click mode: true
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: soundBehaviour
menu scale stored: 0
menu size: medium
menu size scale: 0.97499999999999998
last run build: none
whats new unseen: )x"},
        {"odd values out of bounds",
         R"({"DefaultsRound": 17, "MovedFromOldAppID": true, "SizePercent": 400, "MenuScale": 3,
             "RestingOpacity": 7, "CordLengths": {"00-edison": -5, "02-bauble": "long"},
             "TopCordLengths": {"03-oiri": 250}, "CoffeeMinutes": 99999999999, "GlowSize": "LARGE",
             "Swing": 5, "MenuTab": "nonsense", "PullSide": "Left", "CordOffsetFromRight": "x",
             "LastRunBuild": 12.5, "FairyLights": "c", "FlickerSound": "d", "SlotPlacement": "Dock",
             "MenuSize": "huge", "CordStyle": "BLACK", "PelmDoes": ["fidget", "music", "nope"],
             "HiddenPullCords": ["b", 3, "a"], "WhatsNewUnseen": "x", "SoundOn": "yes", "IdleFlicker": 0,
             "ClickMode": 1, "PictureLit": false})",
         nullptr, nullptr,
         R"x({"DefaultsRound": 17, "MovedFromOldAppID": true, "SizePercent": 400, "MenuScale": 3,
             "RestingOpacity": 7, "CordLengths": {"00-edison": -5, "02-bauble": "long"},
             "TopCordLengths": {"03-oiri": 250}, "CoffeeMinutes": 99999999999, "GlowSize": "LARGE",
             "Swing": 5, "MenuTab": "nonsense", "PullSide": "Left", "CordOffsetFromRight": "x",
             "LastRunBuild": 12.5, "FairyLights": "c", "FlickerSound": "d", "SlotPlacement": "Dock",
             "MenuSize": "huge", "CordStyle": "BLACK", "PelmDoes": ["fidget", "music", "nope"],
             "HiddenPullCords": ["b", 3, "a"], "WhatsNewUnseen": "x", "SoundOn": "yes", "IdleFlicker": 0,
             "ClickMode": 1, "PictureLit": false})x",
         R"x(actions: [music]
actions or default: music
website: none
coffee minutes: 99999999999
reverse: false
picture lit: false
design: none
size percent: 150
cord style: classic
glow size: large
cord length: 00-edison 0
top cord length: 00-edison none
cord length: 02-bauble none
top cord length: 02-bauble none
cord length: 03-oiri none
top cord length: 03-oiri 100
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: b,a
pull side left: false
slot placement: menuBar
fairy lights: a
swing: natural
cord offset: 34
sound on: false
flicker sound: c
resting opacity: 1
resting opacity stored: 7
idle flicker: false
click mode: false
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: pullAction
menu scale stored: 3
menu size: medium
menu size scale: 0.97499999999999998
last run build: none
whats new unseen: )x"},
        {"odd values, then a reset",
         R"({"DefaultsRound": 17, "MovedFromOldAppID": true, "SizePercent": -3, "MenuScale": -1,
             "RestingOpacity": -2, "ArtSize": "small", "CoffeeMinutes": -4, "PelmDoes": ["fidget"],
             "HiddenPullCords": ["00-edison"], "PullShortcut": {"keyCode": 40}, "SlotPlacement": "dock",
             "CordOffsetFromRight": 80, "MenuTab": "behaviour"})",
         nullptr, [](Settings& s) { s.resetToDefaults({}); }, R"x({
  "AlwaysStill": false,
  "ArtSize": "medium",
  "ClickMode": false,
  "CoffeeMinutes": -4,
  "CordLengths": {},
  "CordOffsetFromRight": 80,
  "CordStyle": "classic",
  "DefaultsRound": 17,
  "Design": "00-edison",
  "FlickerSound": "a",
  "GlowSize": "medium",
  "IdleFlicker": true,
  "MenuScale": 0.975,
  "MenuSize": "medium",
  "MenuTab": "behaviour",
  "MovedFromOldAppID": true,
  "PelmDoes": ["fidget"],
  "PullSide": "right",
  "RestingOpacity": 0.75,
  "Reverse": true,
  "ShowInFullScreenApps": false,
  "SizePercent": 100.0,
  "SoundOn": true,
  "Swing": "natural",
  "TopCordLengths": {}
}
)x",
         R"x(actions: []
actions or default: 
website: none
coffee minutes: -4
reverse: true
picture lit: true
design: 00-edison
size percent: 100
cord style: classic
glow size: medium
cord length: 00-edison none
top cord length: 00-edison none
cord length: 02-bauble none
top cord length: 02-bauble none
cord length: 03-oiri none
top cord length: 03-oiri none
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: 
pull side left: false
slot placement: menuBar
fairy lights: a
swing: natural
cord offset: 80
sound on: true
flicker sound: a
resting opacity: 0.75
resting opacity stored: 0.75
idle flicker: true
click mode: false
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: soundBehaviour
menu scale stored: 0.97499999999999998
menu size: medium
menu size scale: 0.97499999999999998
last run build: none
whats new unseen: )x"},
        {"setters at and beyond their bounds",
         R"({"DefaultsRound": 17, "MovedFromOldAppID": true, "ArtSize": "large"})", nullptr,
         [](Settings& s) {
             // The scale lies within its bounds and is stored unchanged. The size beside it is the
             // nearest one: 0.85 is 0.05 from small at 0.8 and 0.125 from medium at 0.975.
             s.setMenuScale(0.85);
             // Raised to the lower bound, 50. The art size is rewritten with it, so the "large" in
             // the file turns into "small".
             s.setSizePercent(20);
             // Clamped before it is stored, not just on reading: the file holds 100.0.
             s.setCordLength(QStringLiteral("00-edison"), 250);
             // Clamped to 0, which is a length of its own: the reading is 0 and not "none". The
             // file has no such dictionary yet, so the setter creates it.
             s.setTopCordLength(QStringLiteral("02-bauble"), -1);
             // Hiding a cord adds its ID to the list, which is created when the file has none.
             s.setPullCordShown(QStringLiteral("03-oiri"), false);
             // An empty set is stored as ["fidget"] so that it reads back as "[]" and not as an
             // absent list, which would bring in the default.
             s.setActions(Settings::Actions{});
             // Current tab names are stored and read back unchanged, without the translation that
             // the old ones need.
             s.setMenuTab(MenuTab::guide);
         },
         R"x({
  "ArtSize": "small",
  "CordLengths": {
    "00-edison": 100.0
  },
  "DefaultsRound": 17,
  "HiddenPullCords": ["03-oiri"],
  "MenuScale": 0.85,
  "MenuSize": "small",
  "MenuTab": "guide",
  "MovedFromOldAppID": true,
  "PelmDoes": ["fidget"],
  "SizePercent": 50.0,
  "TopCordLengths": {
    "02-bauble": 0.0
  }
}
)x",
         R"x(actions: []
actions or default: 
website: none
coffee minutes: 0
reverse: false
picture lit: true
design: none
size percent: 50
cord style: classic
glow size: large
cord length: 00-edison 100
top cord length: 00-edison none
cord length: 02-bauble none
top cord length: 02-bauble 0
cord length: 03-oiri none
top cord length: 03-oiri none
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: 03-oiri
pull side left: false
slot placement: menuBar
fairy lights: a
swing: natural
cord offset: 34
sound on: true
flicker sound: c
resting opacity: 0.5
resting opacity stored: 0.5
idle flicker: true
click mode: false
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: guide
menu scale stored: 0.84999999999999998
menu size: small
menu size scale: 0.80000000000000004
last run build: none
whats new unseen: )x"},
        {"setters beyond the other bounds", R"({"DefaultsRound": 17, "MovedFromOldAppID": true})", nullptr,
         [](Settings& s) {
             // Lowered to the upper bound, 1.15, which is also the scale of the large size.
             s.setMenuScale(2);
             // Just below 125, where the large art size begins, so the name stored beside it is
             // "medium". The file shows the short form 124.9, the reading all seventeen digits.
             s.setSizePercent(124.9);
             // Given in one order and stored in another: the list is sorted by name, so darkLight
             // comes before website whatever the order of the call.
             s.setActions(Settings::Actions{Settings::Action::website, Settings::Action::darkLight});
         },
         R"x({
  "ArtSize": "medium",
  "DefaultsRound": 17,
  "MenuScale": 1.15,
  "MenuSize": "large",
  "MovedFromOldAppID": true,
  "PelmDoes": ["darkLight", "website"],
  "SizePercent": 124.9
}
)x",
         R"x(actions: [darkLight,website]
actions or default: darkLight,website
website: none
coffee minutes: 0
reverse: false
picture lit: true
design: none
size percent: 124.90000000000001
cord style: classic
glow size: large
cord length: 00-edison none
top cord length: 00-edison none
cord length: 02-bauble none
top cord length: 02-bauble none
cord length: 03-oiri none
top cord length: 03-oiri none
cord length: 99-other none
top cord length: 99-other none
hidden pull cords: 
pull side left: false
slot placement: menuBar
fairy lights: a
swing: natural
cord offset: 34
sound on: true
flicker sound: c
resting opacity: 0.5
resting opacity stored: 0.5
idle flicker: true
click mode: false
always still: false
full screen: false
wallpaper dark: none
wallpaper light: none
wallpaper all screens: false
menu tab: pullAction
menu scale stored: 1.1499999999999999
menu size: large
menu size scale: 1.1499999999999999
last run build: none
whats new unseen: )x"},
    };
    // The steps in the loop must keep their order: the files are written, the launch is played,
    // the case's own changes follow, and the file and the readings are taken last.
    for (const Case& c : cases) {
        // Adds the case's name to each failure reported in this round of the loop, including one
        // from the helper that writes the files.
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own. A file left by an earlier case would make a fresh
        // install look like an existing one.
        DefaultsFolder folder;
        // The file written below must carry the name the defaults are opened under, or the launch
        // would not find it.
        const QString name = QStringLiteral("site.pelm.Pelmlight");
        // No file at all, not an empty one, is what makes a fresh install.
        if (c.stored) write(QDir(folder.dir.path()).filePath(name + QStringLiteral(".json")), c.stored);
        // The old identifier's file lies in the same folder, and its settings are taken over
        // during the launch. In the case that has one, the new name has no file yet.
        if (c.oldDomain)
            write(QDir(folder.dir.path())
                      .filePath(QString::fromLatin1(Settings::oldAppID) + QStringLiteral(".json")),
                  c.oldDomain);
        // This and the construction of Settings play the launch. Both input files must be in place
        // by now, as moving the old settings, migrating and writing the first defaults are over
        // when the case's function runs.
        auto d = folder.open(name);
        Settings settings(*d);
        if (c.then) c.then(settings);
        // The file is read from disk right after this, so changes the case has just made must have
        // been written out by then.
        d->synchronize();
        QFile file(d->filePath());
        // A launch must leave a file even where none was there before. If it is missing the whole
        // test stops here, and the cases after this one are not run.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // Both sides are made std::string so that the texts themselves are compared, not pointers,
        // and a failure prints them.
        EXPECT_EQ(written.toStdString(), std::string(c.expectedFile));
        // Taken from the same Settings object, after the file's bytes are already in hand.
        EXPECT_EQ(readings(settings).toStdString(), std::string(c.expectedReadings));
    }
}
