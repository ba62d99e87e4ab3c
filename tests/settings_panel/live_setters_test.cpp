/*
 * Drives the settings model's setters one at a time and checks each against three places: the
 * model's own reading, the stored settings, and the light or its panel. Each test builds its own
 * ModelRig, so nothing stored carries over. Values written straight to the store reach the model
 * by reload or refreshShortcut, while a setter updates the model itself. ModelRig(false) has no
 * pull controller, and there most choices show in the model without being stored.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model_rig.h"
#include "platform/user_defaults.h"
#include "store/keys.h"

using modelrig::ModelRig;
using pelm::Settings;
using pelm::Value;

TEST(LiveSetters, SizeSliderSnapsToThePresets) {
    // The presets are 50, 100 and 150. 103 is near enough to become 100, while 104 stays; 120.5 is
    // near none and rounds to 121. 40 and 200 lie outside the range and end at 50 and 150.
    const std::vector<std::pair<double, double>> cases{{52.4, 50}, {103, 100}, {104, 104},   {96.6, 100},
                                                       {151, 150}, {40, 50},   {120.5, 121}, {200, 150}};
    for (const auto& [slider, snapped] : cases)
        EXPECT_DOUBLE_EQ(pelm::snapSizePercent(slider), snapped) << slider;
}

TEST(LiveSetters, SizeIsStoredAndTheLightFollows) {
    ModelRig rig;
    rig.model.reload();
    const double before = rig.rig.view->design().artScale;
    rig.model.setSizePercent(60);
    EXPECT_DOUBLE_EQ(rig.rig.settings->sizePercent(), 60);
    // One setter writes two settings: the percentage, and the named size that goes with it, here
    // "small" for 60.
    EXPECT_EQ(rig.defaults().value(pelm::keys::ArtSize), Value("small"));
    EXPECT_EQ(rig.model.artSize(), pelm::ArtSize::small);
    EXPECT_LT(rig.rig.view->design().artScale, before);

    // Without the light nothing is stored, but the page still shows the choice.
    ModelRig alone(false);
    alone.model.setSizePercent(140);
    EXPECT_DOUBLE_EQ(alone.model.sizePercent(), 140);
    EXPECT_NE(alone.rig.settings->sizePercent(), 140);
}

TEST(LiveSetters, CordSlidersStoreWholeNumbersForTheShownDesign) {
    ModelRig rig;
    rig.model.reload();
    rig.model.setCordLength(40);
    // The length is kept under a key of the shown design, "string" here. An ASSERT, since the
    // steps after it start from 40.
    ASSERT_EQ(rig.rig.settings->cordLength(QStringLiteral("string")), 40);
    // 40.3 rounds back to 40 and 40.6 up to 41, and the model shows the rounded number, not the
    // slider's. A half goes up: 70.5 is stored as 71.
    rig.model.setCordLength(40.3);
    EXPECT_DOUBLE_EQ(rig.model.cordLength(), 40);
    rig.model.setCordLength(40.6);
    EXPECT_DOUBLE_EQ(rig.model.cordLength(), 41);
    EXPECT_EQ(rig.rig.settings->cordLength(QStringLiteral("string")), 41);
    rig.model.setTopCordLength(70.5);
    EXPECT_EQ(rig.rig.settings->topCordLength(QStringLiteral("string")), 71);
    EXPECT_DOUBLE_EQ(rig.rig.view->design().topCord, 71);
}

TEST(LiveSetters, PullCordSwitchRelayoutsOnlyOnAChange) {
    ModelRig rig;
    rig.model.reload();
    const int before = rig.relayouts;
    rig.model.setPullCordShown(false);
    EXPECT_TRUE(rig.rig.settings->hiddenPullCords().contains(QStringLiteral("string")));
    rig.model.setPullCordShown(false);
    rig.model.setPullCordShown(true);
    EXPECT_FALSE(rig.rig.settings->hiddenPullCords().contains(QStringLiteral("string")));
    // Three calls but two changes: hiding, then showing. Hiding again what is hidden must not lay
    // the panel out once more.
    EXPECT_EQ(rig.relayouts, before + 2);
}

TEST(LiveSetters, AFlickerSoundChosenWhileSoundIsOffTurnsSoundOn) {
    ModelRig rig;
    // Written behind the model's back, so reload is needed before the model knows that sound is
    // off.
    rig.defaults().set(pelm::keys::SoundOn, Value(false));
    rig.model.reload();
    rig.model.setFlickerSound(Settings::FlickerSound::b);
    EXPECT_TRUE(rig.model.soundOn());
    EXPECT_TRUE(rig.defaults().boolValue(pelm::keys::SoundOn));
    EXPECT_EQ(rig.rig.settings->flickerSound(), Settings::FlickerSound::b);
}

TEST(LiveSetters, BehaviourSwitchesAndOpacity) {
    ModelRig rig;
    rig.model.setIdleFlicker(false);
    rig.model.setAlwaysStill(true);
    rig.model.setOpacity(0.4);
    EXPECT_FALSE(rig.defaults().boolValue(pelm::keys::IdleFlicker));
    EXPECT_TRUE(rig.defaults().boolValue(pelm::keys::AlwaysStill));
    EXPECT_DOUBLE_EQ(rig.defaults().doubleValue(pelm::keys::RestingOpacity), 0.4);
    // The settings are stored at once, but the window's alpha is looked at only after the rig has
    // run on, and within 0.01.
    rig.rig.run(0.5);
    EXPECT_NEAR(rig.rig.panel->window().alpha(), 0.4, 0.01);

    // Without the light only "Always still" is kept.
    ModelRig alone(false);
    alone.model.setIdleFlicker(false);
    alone.model.setAlwaysStill(true);
    // The store still holds the old true while the model already shows false: the choice was taken
    // by the page but not kept.
    EXPECT_TRUE(alone.defaults().boolValue(pelm::keys::IdleFlicker));
    EXPECT_TRUE(alone.defaults().boolValue(pelm::keys::AlwaysStill));
    EXPECT_FALSE(alone.model.idleFlicker());
}

TEST(LiveSetters, OneActionReplacesTheChosenSet) {
    using A = Settings::Action;
    ModelRig rig;
    // Two actions to start with, so that the choice is seen to replace the set and not to add to
    // it.
    rig.rig.settings->setActions(Settings::Actions{A::darkLight, A::coffee});
    rig.model.reload();
    rig.model.chooseAction(A::music);
    EXPECT_EQ(rig.model.actions()(), Settings::Actions{A::music});
    EXPECT_EQ(rig.rig.settings->actions(), Settings::Actions{A::music});
    // Choosing the same action again must leave no further "setting" entry in the log.
    const auto logged = rig.logged(QStringLiteral("setting")).size();
    rig.model.chooseAction(A::music);
    EXPECT_EQ(rig.logged(QStringLiteral("setting")).size(), logged);
    // No action is a choice too, and stores an empty set.
    rig.model.chooseAction(std::nullopt);
    EXPECT_EQ(rig.rig.settings->actions(), Settings::Actions{});
}

// Everything is first moved off its default, both what the reset restores and what it spares, so
// that neither outcome can pass by chance.
TEST(LiveSetters, ResetRestoresTheDefaultsAndSparesTheRest) {
    using A = Settings::Action;
    ModelRig rig;
    QTemporaryDir folder;
    rig.rig.settings->setActions(Settings::Actions{A::website});
    rig.defaults().set(pelm::keys::WebsiteAddress, Value("example.com"));
    rig.defaults().set(pelm::keys::ClickMode, Value(true));
    rig.defaults().set(pelm::keys::MenuTab, Value("design"));
    rig.defaults().set(pelm::keys::CordOffsetFromRight, Value(120.0));
    rig.defaults().set(pelm::keys::FairyLights, Value("b"));
    rig.rig.settings->setWallpaperPath(folder.filePath(QStringLiteral("night.png")), true);
    rig.defaults().set(
        pelm::keys::PullShortcut,
        Value(pelm::HotKey::shortcutDictionary({40, pelm::macmods::command, QStringLiteral("⌘K")})));
    // The shortcut went straight into the store, so the model has to be told to pick it up. The
    // ASSERT below makes sure there was one for the reset to remove.
    rig.model.refreshShortcut();
    rig.model.setSizePercent(60);
    rig.model.setMenuScale(true, 1.15);
    rig.model.reload();
    ASSERT_TRUE(rig.model.shortcutLabel()());

    rig.model.resetToDefaults();
    EXPECT_FALSE(rig.defaults().boolValue(pelm::keys::ClickMode));
    EXPECT_FALSE(rig.model.clickMode());
    EXPECT_DOUBLE_EQ(rig.model.sizePercent(), 100);
    EXPECT_DOUBLE_EQ(rig.model.opacity(), 0.75);
    EXPECT_DOUBLE_EQ(rig.model.menuScale()(), 0.975);
    EXPECT_EQ(rig.model.glowSize(), pelm::GlowSize::medium);
    EXPECT_FALSE(rig.model.shortcutLabel()());
    EXPECT_FALSE(rig.model.shortcutWarning()());
    // The reset has to let go of the key held with the desktop as well as forget the stored
    // shortcut.
    EXPECT_FALSE(rig.keys.held);
    EXPECT_FALSE(rig.defaults().contains(pelm::keys::PullShortcut));
    // What the reset spares.
    EXPECT_EQ(rig.model.actions()(), Settings::Actions{A::website});
    EXPECT_EQ(rig.defaults().value(pelm::keys::WebsiteAddress), Value("example.com"));
    EXPECT_EQ(rig.defaults().value(pelm::keys::MenuTab), Value("design"));
    // The stored cord offset is what makes the light count as moved, and the reset leaves it.
    EXPECT_TRUE(rig.model.isMoved()());
    EXPECT_EQ(rig.model.fairyLights(), Settings::FairyLights::b);
    EXPECT_EQ(rig.rig.settings->wallpaperPath(true), folder.filePath(QStringLiteral("night.png")));

    EXPECT_TRUE(rig.model.resetNote());
    // The note is still up after 2.4 and gone 0.2 later, so it has to end between 2.4 and 2.6.
    rig.rig.run(2.4);
    EXPECT_TRUE(rig.model.resetNote());
    rig.rig.run(0.2);
    EXPECT_FALSE(rig.model.resetNote());
}
