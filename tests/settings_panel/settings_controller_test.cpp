/*
 * Drives a SettingsController and its window through opening, closing, scaling, tab keys, the
 * update card and the update note, with a manual clock in place of real time. The fixture's values
 * object sits between a test and the controller: tests write settings there and read results such
 * as shownScale and closes back from it. Tests that measure the panel call clock.runDue() after a
 * change, so that work waiting on the clock is done before frames and sizes are read.
 */
#include "settings_panel/settings_controller.h"

#include <gtest/gtest.h>

#include "panel_model_values.h"
#include "scripted_updater.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <QKeyEvent>
#include <QTemporaryDir>

#include "onboarding/update_note.h"
#include "onboarding/updates.h"
#include "platform/appearance_mode.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/screens.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_panel.h"
#include "settings_panel/settings_view.h"
#include "ui/fonts.h"
#include "ui/symbols.h"

namespace pelm {
namespace {

class SettingsControllerTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the font and the symbols are registered
    // before the body makes a controller that lays out text with them.
    SettingsControllerTest() {
        const Bundle bundle(PELM_BUNDLE_DIR);
        registerSpaceGroteskFont(bundle);
        useSymbolsOf(bundle);
    }
    // Members are built in this order and destroyed in reverse: the clock exists before
    // ScopedClock takes it and outlives it. A controller local to a test body is gone before the
    // values it refers to.
    ManualClock clock;
    ScopedClock scoped{clock};
    PanelModelValues values;
};

TEST_F(SettingsControllerTest, OpensBesideTheLightAndClosesOnCancel) {
    // Small enough to fit left of the light on the test program's screen.
    values.setMenuScale(false, 0.8);
    SettingsController controller(values);
    const auto screens = Screens::all();
    ASSERT_FALSE(screens.empty());
    const Rect visible = screens.front().visibleFrame;
    // The light touches the top of the screen, as y grows upwards, and ends 20 points from the
    // right edge. The panel has no room there and must open on the left, where it needs round(756
    // * 0.8) = 605 points.
    const Rect light = Rect::of(visible.maxX() - 60, visible.maxY() - 400, 40, 400);
    controller.lightFrame = [light] { return std::optional(light); };
    controller.showBesideLight();
    clock.runDue();
    ASSERT_TRUE(controller.isShown());
    const Rect frame = controller.panel().frame();
    EXPECT_LE(frame.maxX(), light.minX());
    EXPECT_TRUE(values.menuLeftOfBulb.value());
    EXPECT_EQ(frame.size, controller.panelSize());
    EXPECT_EQ(controller.openCount(), 1);

    controller.panel().onCancel();
    EXPECT_FALSE(controller.isShown());
    EXPECT_EQ(values.closes, 1);
}

TEST_F(SettingsControllerTest, AFilePickerHoldsThePanelOpen) {
    SettingsController controller(values);
    controller.showUnderStatusItem();
    clock.runDue();
    values.holdOpen(true);
    // A close asked for during the hold is dropped, not kept for later, which is why the release
    // alone leaves the panel open.
    values.close();
    EXPECT_TRUE(controller.isShown());
    values.holdOpen(false);
    EXPECT_TRUE(controller.isShown());
    // A release without a hold leaves the count at none: the next close is carried out.
    values.holdOpen(false);
    values.close();
    EXPECT_FALSE(controller.isShown());
}

TEST_F(SettingsControllerTest, TheScaleAndTheCardSizeTheWindow) {
    SettingsController controller(values);
    controller.showUnderStatusItem();
    clock.runDue();
    // The scale in use can be smaller than the one set, so the expected size is worked out from
    // shownScale.
    const double shown = values.shownScale.value();
    EXPECT_EQ(controller.panelSize(), (Size{std::round(756 * shown), std::round(420 * shown)}));
    const Rect before = controller.panel().frame();
    values.setMenuScale(true, 0.8);
    clock.runDue();
    // The smaller of the two scales wins. The size check below therefore counts on a screen with
    // room for 0.8, which gives 605 by 336 points.
    EXPECT_DOUBLE_EQ(values.shownScale.value(), std::min(0.8, shown));
    const Rect after = controller.panel().frame();
    EXPECT_EQ(after.size, (Size{std::round(756 * 0.8), std::round(420 * 0.8)}));
    // The top stays where it was.
    EXPECT_DOUBLE_EQ(after.maxY(), before.maxY());
}

TEST_F(SettingsControllerTest, TheWarmUpNeverShowsNorHidesThePanel) {
    SettingsController controller(values);
    clock.advance(1.5);
    EXPECT_FALSE(controller.isShown());
    EXPECT_FALSE(controller.panel().isKey());
    // Opened just before the warm-up, the panel stays open through it.
    SettingsController second(values);
    // The second controller is 1.4 seconds old when it opens and 1.6 after the next step, so its
    // warm-up falls while the panel is up.
    clock.advance(1.4);
    second.showUnderStatusItem();
    clock.advance(0.2);
    EXPECT_TRUE(second.isShown());
}

TEST_F(SettingsControllerTest, ArrowKeysStepThroughTheTabsAndStopAtTheEnds) {
    SettingsController controller(values);
    controller.showUnderStatusItem();
    clock.runDue();
    QWidget* list = nullptr;
    for (QWidget* w : controller.panel().findChildren<QWidget*>()) {
        // The list is found by its accessible name, and key events go straight to it, so the test
        // does not depend on the window having the keyboard.
        if (w->accessibleName() == QStringLiteral("Settings sections")) list = w;
    }
    ASSERT_NE(list, nullptr);
    const auto press = [list](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
    };
    press(Qt::Key_Up);
    EXPECT_EQ(values.menuTab.value(), MenuTab::pullAction);
    EXPECT_TRUE(values.keyboardUsed.value());
    for (int i = 0; i < 6; ++i) press(Qt::Key_Down);
    EXPECT_EQ(values.menuTab.value(), MenuTab::guide);
    // If presses beyond the end were stored up, this single Up would not leave the guide tab.
    press(Qt::Key_Up);
    EXPECT_EQ(values.menuTab.value(), MenuTab::soundBehaviour);
}

// Pictures of the panel in both modes and at the ends of the scale range, for a person to look at:
// PELM_PANEL_PICTURES names the folder.
TEST_F(SettingsControllerTest, Pictures) {
    const QString folder = qEnvironmentVariable("PELM_PANEL_PICTURES");
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    QDir().mkpath(folder);
    for (const bool dark : {false, true}) {
        AppearanceMode::shared().setFixed(dark);
        for (const double scale : {0.8, 1.0, 1.15}) {
            values.setMenuScale(true, scale);
            // Only the 1.15 pictures show the moved state. Two modes and three scales give six
            // files, such as panel-dark-0.8.png.
            values.setMoved(scale > 1);
            SettingsController controller(values);
            controller.showUnderStatusItem();
            clock.runDue();
            QApplication::processEvents();
            const QImage picture = controller.panel().grab().toImage();
            picture.save(folder + QStringLiteral("/panel-%1-%2.png").arg(dark ? "dark" : "light").arg(scale));
        }
    }
    // The appearance mode is shared by the whole process, so a fixed mode left behind would carry
    // over into later tests.
    AppearanceMode::shared().setFixed(std::nullopt);
}

TEST_F(SettingsControllerTest, TheUpdateCardTakesItsRoomAndTellsThePhase) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.path(), QStringLiteral("site.pelm.Pelmlight"));
    ScriptedUpdater* updater = nullptr;
    Updates updates(defaults, {QStringLiteral("pelmlight")}, [&updater](UpdaterDriver& driver, QStringList) {
        auto made = std::make_unique<ScriptedUpdater>();
        made->driver = &driver;
        // Ownership goes to Updates with the return. The raw pointer kept here is borrowed and is
        // good only while that object keeps its updater.
        updater = made.get();
        return made;
    });
    updates.start();
    ASSERT_NE(updater, nullptr);
    values.shownUpdates = &updates;
    SettingsController controller(values);
    controller.showUnderStatusItem();
    clock.runDue();
    const double scale = values.shownScale.value();
    EXPECT_EQ(controller.panelSize().height, std::round(420 * scale));
    std::vector<UpdateChoice> answers;
    updater->driver->updateFound(
        {22, QStringLiteral("2.1"), QUrl(QStringLiteral("https://pelmlight.example/22")), 1, {}},
        [&answers](UpdateChoice c) { answers.push_back(c); });
    clock.runDue();
    // The card adds 66 points at scale 1. The scale is read afresh because the taller panel may be
    // shown at another one than before.
    EXPECT_EQ(controller.panelSize().height, std::round(486 * values.shownScale.value()));
    EXPECT_EQ(updateCardText(updates).subtitle, QStringLiteral("Pelmlight 2.1 is ready to download"));
    const QString folder = qEnvironmentVariable("PELM_PANEL_PICTURES");
    if (!folder.isEmpty()) {
        QApplication::processEvents();
        controller.panel().grab().toImage().save(folder + QStringLiteral("/panel-update-card.png"));
    }
    // Installing answers the callback handed to updateFound, exactly once, and the card changes
    // its title although the scripted updater downloads nothing.
    updates.install();
    EXPECT_EQ(answers, std::vector{UpdateChoice::install});
    EXPECT_EQ(updateCardText(updates).title, QStringLiteral("Downloading the update…"));
    // The fixture outlives the local Updates, so the pointer is cleared before it would dangle.
    values.shownUpdates = nullptr;
}

TEST_F(SettingsControllerTest, WithoutATrayIconOnAScreenTheUpdateNotePointsAtTheLight) {
    SettingsController controller(values);
    const Rect light = Rect::of(400, 200, 40, 300);
    controller.showUpdateNote(light);
    UpdateNotePanel* note = controller.updateNote();
    ASSERT_TRUE(note);
    const Rect frame = note->window().frame();
    // The arrow's tip 4 points under a stand-in 4 points high under the light's window.
    EXPECT_EQ(frame.maxY(), 192);
    // The light spans x from 400 to 440, so the arrow belongs at 420, give or take half a point.
    EXPECT_NEAR(frame.midX(), light.midX(), 0.5);
    EXPECT_TRUE(note->window().isVisible());
    controller.showUpdateNote(light);
    EXPECT_EQ(controller.updateNote(), note) << "one note, kept";
    // Time hides the window but keeps the note object, so the pointer can still be read below.
    clock.advance(6);
    EXPECT_FALSE(note->window().isVisible());
}

}  // namespace
}  // namespace pelm
