// What the settings model reads from a set of stored settings, and what its reset leaves in the store and
// in its mirrors, byte for byte: where a default or a bound is declared must not change any of it.

#include <gtest/gtest.h>

#include "model_rig.h"
#include "platform/user_defaults.h"
#include "platform/value.h"

using namespace pelm;
using modelrig::ModelRig;

namespace {

// 17 significant digits tell any two doubles apart, so a default that shifts by the last bit shows
// up. It is also why 0.975 reads as 0.97499999999999998 here, while the store's JSON has 0.975.
QString number(double v) {
    return QString::number(v, 'g', 17);
}

// Puts the model's readings into one text, a labelled line for each. Every expected text below
// repeats these lines in this order, so a line added, moved or renamed here has to change in all
// of them.
QString mirrors(const SettingsModel& m) {
    const auto yes = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QStringList actions;
    for (auto action : m.actions()()) actions << Settings::actionNames.raw(action);
    // With no actions the join is empty, and the line keeps the space after its label, as the
    // expected texts do. A timer that is not set prints "none", which keeps it apart from a
    // number.
    const QStringList lines{
        QStringLiteral("tab ") + menuTabNames.raw(m.menuTab()),
        QStringLiteral("look part ") + SettingsModel::lookPartNames.raw(m.lookPart()()),
        QStringLiteral("shows dark light ") + yes(m.pullActionShowsDarkLight()()),
        QStringLiteral("menu scale ") + number(m.menuScale()()),
        QStringLiteral("click mode ") + yes(m.clickMode()),
        QStringLiteral("sound on ") + yes(m.soundOn()),
        QStringLiteral("flicker sound ") + Settings::flickerSoundNames.raw(m.flickerSound()),
        QStringLiteral("opacity ") + number(m.opacity()),
        QStringLiteral("idle flicker ") + yes(m.idleFlicker()),
        QStringLiteral("always still ") + yes(m.alwaysStill()),
        QStringLiteral("full screen ") + yes(m.showInFullScreen()),
        QStringLiteral("art size ") + artSizeNames.raw(m.artSize()),
        QStringLiteral("size percent ") + number(m.sizePercent()),
        QStringLiteral("cord style ") + cordStyleNames.raw(m.cordStyle()),
        QStringLiteral("cord length ") + number(m.cordLength()),
        QStringLiteral("top cord length ") + number(m.topCordLength()),
        QStringLiteral("pull cord shown ") + yes(m.pullCordShown()),
        QStringLiteral("slot placement ") + slotPlacementNames.raw(m.slotPlacement()),
        QStringLiteral("pull side left ") + yes(m.pullSideLeft()),
        QStringLiteral("glow size ") + glowSizeNames.raw(m.glowSize()),
        QStringLiteral("fairy lights ") + Settings::fairyLightsNames.raw(m.fairyLights()),
        QStringLiteral("actions ") + actions.join(u','),
        QStringLiteral("reverse ") + yes(m.reverse()),
        QStringLiteral("swing ") + swingPresetNames.raw(m.swing()),
        QStringLiteral("coffee minutes ") +
            (m.coffeeMinutes() ? QString::number(*m.coffeeMinutes()) : QStringLiteral("none")),
        QStringLiteral("website ") + m.websiteText()(),
        QStringLiteral("moved ") + yes(m.isMoved()()),
    };
    return lines.join(u'\n');
}

// One set of stored values and the whole text it must lead to.
struct Case {
    const char* name;
    // Written over what the launch stored, before the model is made.
    const char* stored;
    // When true, the expected text goes on with a separator line, the readings after the reset,
    // and then the store as JSON.
    bool reset;
    const char* expected;
};

}  // namespace

TEST(ModelReadings, EachStoredSetGivesTheSameMirrorsAndReset) {
    // Older tab names still open the right page: "cordGlow" gives lookFeel with the cord part, and
    // "darkLight" gives pullAction with its dark and light part shown. The store keeps the older
    // name, even through a reset. A menu scale of 0 counts as none and gives the default 0.975,
    // while 0.5 is raised to 0.8 and 3 lowered to 1.15. A size of -4 becomes 50 and a cord length
    // of 250 becomes 100, but opacity is not bounded here: 7 and -1 come through as they are.
    const std::vector<Case> cases{
        {"as the launch left it", "{}", false, R"x(tab pullAction
look part size
shows dark light false
menu scale 0.97499999999999998
click mode false
sound on true
flicker sound a
opacity 0.75
idle flicker true
always still false
full screen false
art size medium
size percent 100
cord style classic
cord length 0
top cord length 50
pull cord shown true
slot placement menuBar
pull side left false
glow size medium
fairy lights a
actions darkLight
reverse true
swing natural
coffee minutes none
website pelmlight.example
moved false)x"},
        {"an older tab that named a sub-page", R"({"MenuTab": "cordGlow", "MenuScale": 0})", false,
         R"x(tab lookFeel
look part cord
shows dark light false
menu scale 0.97499999999999998
click mode false
sound on true
flicker sound a
opacity 0.75
idle flicker true
always still false
full screen false
art size medium
size percent 100
cord style classic
cord length 0
top cord length 50
pull cord shown true
slot placement menuBar
pull side left false
glow size medium
fairy lights a
actions darkLight
reverse true
swing natural
coffee minutes none
website pelmlight.example
moved false)x"},
        {"an older tab of the pull action", R"({"MenuTab": "darkLight", "MenuSize": "large"})", false,
         R"x(tab pullAction
look part size
shows dark light true
menu scale 0.97499999999999998
click mode false
sound on true
flicker sound a
opacity 0.75
idle flicker true
always still false
full screen false
art size medium
size percent 100
cord style classic
cord length 0
top cord length 50
pull cord shown true
slot placement menuBar
pull side left false
glow size medium
fairy lights a
actions darkLight
reverse true
swing natural
coffee minutes none
website pelmlight.example
moved false)x"},
        {"odd values out of bounds",
         R"({"MenuTab": "swing", "MenuScale": 3, "RestingOpacity": 7, "CoffeeMinutes": 99999999999,
             "SizePercent": -4, "CordLengths": {"string": 250}, "SoundOn": "yes", "ClickMode": 1,
             "PelmDoes": ["fidget"], "CordOffsetFromRight": 20, "WebsiteAddress": "  example.com "})",
         true, R"x(tab lookFeel
look part swing
shows dark light false
menu scale 1.1499999999999999
click mode false
sound on false
flicker sound a
opacity 7
idle flicker true
always still false
full screen false
art size small
size percent 50
cord style classic
cord length 100
top cord length 50
pull cord shown true
slot placement menuBar
pull side left false
glow size medium
fairy lights a
actions 
reverse true
swing natural
coffee minutes 2147483647
website   example.com 
moved true
-- after the reset
tab lookFeel
look part swing
shows dark light false
menu scale 0.97499999999999998
click mode false
sound on true
flicker sound a
opacity 0.75
idle flicker true
always still false
full screen false
art size medium
size percent 100
cord style classic
cord length 50
top cord length 50
pull cord shown true
slot placement menuBar
pull side left false
glow size medium
fairy lights a
actions 
reverse true
swing natural
coffee minutes 2147483647
website   example.com 
moved true
{
  "AlwaysStill": false,
  "ArtSize": "medium",
  "ClickMode": false,
  "CoffeeMinutes": 99999999999,
  "CordLengths": {
    "object": 50.0,
    "string": 50.0
  },
  "CordOffsetFromRight": 20,
  "CordStyle": "classic",
  "DefaultsRound": 17,
  "Design": "00-edison",
  "FlickerSound": "a",
  "GlowSize": "medium",
  "IdleFlicker": true,
  "MenuScale": 0.975,
  "MenuSize": "medium",
  "MenuTab": "swing",
  "MovedFromOldAppID": true,
  "PelmDoes": ["fidget"],
  "PullSide": "right",
  "RestingOpacity": 0.75,
  "Reverse": true,
  "ShowInFullScreenApps": false,
  "SizePercent": 100.0,
  "SoundOn": true,
  "Swing": "natural",
  "TopCordLengths": {
    "object": 50.0,
    "string": 50.0
  },
  "WebsiteAddress": "  example.com "
}
)x"},
        {"a small scale and a short timer, then a reset",
         R"({"MenuTab": "glow", "MenuScale": 0.5, "CoffeeMinutes": 45, "RestingOpacity": -1,
             "Reverse": false, "Swing": "loose", "GlowSize": "small", "HiddenPullCords": ["string"]})",
         true, R"x(tab lookFeel
look part glow
shows dark light false
menu scale 0.80000000000000004
click mode false
sound on true
flicker sound a
opacity -1
idle flicker true
always still false
full screen false
art size medium
size percent 100
cord style classic
cord length 0
top cord length 50
pull cord shown false
slot placement menuBar
pull side left false
glow size small
fairy lights a
actions darkLight
reverse false
swing loose
coffee minutes 45
website pelmlight.example
moved false
-- after the reset
tab lookFeel
look part glow
shows dark light false
menu scale 0.97499999999999998
click mode false
sound on true
flicker sound a
opacity 0.75
idle flicker true
always still false
full screen false
art size medium
size percent 100
cord style classic
cord length 50
top cord length 50
pull cord shown true
slot placement menuBar
pull side left false
glow size medium
fairy lights a
actions darkLight
reverse true
swing natural
coffee minutes 45
website pelmlight.example
moved false
{
  "AlwaysStill": false,
  "ArtSize": "medium",
  "ClickMode": false,
  "CoffeeMinutes": 45,
  "CordLengths": {
    "object": 50.0,
    "string": 50.0
  },
  "CordStyle": "classic",
  "DefaultsRound": 17,
  "Design": "00-edison",
  "FlickerSound": "a",
  "GlowSize": "medium",
  "IdleFlicker": true,
  "MenuScale": 0.975,
  "MenuSize": "medium",
  "MenuTab": "glow",
  "MovedFromOldAppID": true,
  "PullSide": "right",
  "RestingOpacity": 0.75,
  "Reverse": true,
  "ShowInFullScreenApps": false,
  "SizePercent": 100.0,
  "SoundOn": true,
  "Swing": "natural",
  "TopCordLengths": {
    "object": 50.0,
    "string": 50.0
  }
}
)x"},
    };
    // Values of the wrong type read as false, not as the default: "SoundOn" as the text "yes"
    // turns sound off, though it is on at launch. An unknown action gives an empty set.
    // 99999999999 minutes read as 2147483647, the largest 32-bit integer, but the store keeps the
    // number it was given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig each time, as the values one case stores would otherwise show in the next.
        ModelRig rig;
        const auto parsed = parseJsonObject(QByteArray(c.stored));
        // A slip in a case's JSON ends the whole test here, before std::get could throw.
        ASSERT_TRUE(std::holds_alternative<ValueDict>(parsed));
        // Key by key over what the launch stored, so a key the case does not name keeps its launch
        // value, and "{}" changes nothing.
        for (const auto& [key, value] : std::get<ValueDict>(parsed)) rig.defaults().set(key, value);
        // The rig's own model was made before these values were stored. A second one over the same
        // settings and shortcut meets them from its construction on, as after a start with an
        // older store.
        SettingsModel model(*rig.rig.settings, {lightfixture::pullString(), lightfixture::object()},
                            &rig.hotKey);
        // Without a controller most choices are not stored, and the dump after the reset is there
        // to show what is.
        model.setPull(rig.rig.controller.get());
        model.reload();
        // Taken before the reset, which overwrites the readings that this first part is about.
        QString seen = mirrors(model);
        if (c.reset) {
            // The reset does not lead back to the launch state in everything: the cord length
            // reads 0 at launch but 50 after a reset, which stores 50 for both designs the model
            // was given. A hidden pull cord is shown again and its key is gone. The offset, the
            // timer, the website and the actions stay as they were stored, even where they read as
            // something else.
            model.resetToDefaults();
            // The dump tells what is stored from what is only read: after the last case's reset
            // the model shows the action darkLight, yet the store has no "PelmDoes". It also keeps
            // number types apart, as a double is written 100.0 and an integer 45.
            seen += QStringLiteral("\n-- after the reset\n") + mirrors(model) + QLatin1Char('\n') +
                    QString::fromUtf8(toJson(rig.defaults().persistentDomain()));
        }
        // Compared as one text, so a single changed digit or space fails the case; as std::string,
        // so that a failure prints readable lines.
        EXPECT_EQ(seen.toStdString(), std::string(c.expected));
    }
}
