// The panel over the real model: the what's-new arrows follow its openings through the controller, the
// tour's strip and its room come and go with the tour, and the tour's pull step fades the panel out.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "model_rig.h"
#include "onboarding/updates.h"
#include "onboarding/whats_new.h"
#include "platform/bundle.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_content.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_panel.h"
#include "store/keys.h"
#include "ui/choice_card.h"
#include "ui/fonts.h"
#include "ui/marks.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

using namespace pelm;

namespace {

SettingsModel& showingUpdates(SettingsModel& model, Updates& updates) {
    model.setUpdates(&updates);
    return model;
}

struct PanelOverModel {
    explicit PanelOverModel(std::vector<Design> designs = {lightfixture::pullString(),
                                                           lightfixture::object()})
        : rig(true, std::move(designs)) {
        const Bundle bundle(PELM_BUNDLE_DIR);
        registerSpaceGroteskFont(bundle);
        useSymbolsOf(bundle);
    }
    void open() {
        controller.showUnderStatusItem();
        rig.rig.run(0.05);
        QApplication::processEvents();
    }
    void close() {
        controller.close();
        rig.rig.run(0.05);
    }
    int arrowsShown() {
        int shown = 0;
        for (auto* mark : controller.panel().findChildren<NewArrowMark*>())
            if (mark->isVisibleTo(&controller.panel())) ++shown;
        return shown;
    }

    modelrig::ModelRig rig;
    Updates updates{rig.defaults(), {}, [](UpdaterDriver&, QStringList) { return nullptr; }};
    SettingsController controller{showingUpdates(rig.model, updates)};
};

// The bundle's own designs that the page shows, and copies of them under other names up to `count`.
std::vector<Design> shippedDesignsAndCopies(int count) {
    std::vector<Design> designs;
    for (const auto& shipped : Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath("Designs")).designs) {
        if (shipped.status != Design::Status::draft) designs.push_back(shipped);
    }
    const std::size_t originals = designs.size();
    for (std::size_t i = 0; int(designs.size()) < count; ++i) {
        Design copy = designs[i % originals];
        copy.id += QStringLiteral("-copy-%1").arg(i);
        copy.name += QStringLiteral(" %1").arg(i);
        designs.push_back(std::move(copy));
    }
    return designs;
}

}  // namespace

TEST(PanelOverTheModel, ArrowsShowForFiveOpeningsUnlessSeenFirst) {
    PanelOverModel panel;
    // Build 21's items: the shortcut and Reverse rows of the Pull action page.
    panel.rig.model.setWhatsNewItems(WhatsNew::itemsForBuild(21));
    panel.rig.model.menuTab.set(MenuTab::design);
    for (int opening = 1; opening <= 5; ++opening) {
        panel.open();
        EXPECT_TRUE(panel.rig.model.tabHasNew(MenuTab::pullAction)) << opening;
        panel.close();
    }
    panel.rig.model.selectTab(MenuTab::pullAction);
    EXPECT_EQ(panel.arrowsShown(), 2);
    panel.open();
    EXPECT_EQ(panel.arrowsShown(), 0) << "the sixth opening drops them";
    panel.close();

    // Seen: leaving their page counts them, whichever opening it is.
    panel.rig.model.setWhatsNewItems(WhatsNew::itemsForBuild(21));
    panel.open();
    EXPECT_EQ(panel.arrowsShown(), 2);
    panel.close();
    EXPECT_TRUE(panel.rig.model.whatsNewUnseen().empty());
    EXPECT_FALSE(panel.rig.defaults().contains(keys::WhatsNewUnseen));
}

TEST(PanelOverTheModel, TheTourStripTakesItsRoomWhileTheTourRuns) {
    PanelOverModel panel;
    panel.open();
    const Size plain = panel.controller.panelSize();
    panel.rig.model.startTour();
    panel.rig.rig.run(0.05);
    EXPECT_NEAR(panel.controller.panelSize().height - plain.height, 84 * panel.rig.model.shownScale(), 1);
    // An opening during the tour shows the page of its step again.
    panel.rig.model.nextTourStep();
    panel.close();
    panel.rig.model.selectTab(MenuTab::guide);
    panel.open();
    EXPECT_EQ(panel.rig.model.menuTab(), MenuTab::design);
    panel.rig.model.endTour(SettingsModel::TourEnd::skipped);
    panel.rig.rig.run(0.05);
    EXPECT_EQ(panel.controller.panelSize(), plain);
}

TEST(PanelOverTheModel, ThePullStepFadesThePanelOutUnlessItIsOpenedAgain) {
    PanelOverModel panel;
    panel.open();
    panel.controller.hideForTour();
    EXPECT_TRUE(panel.rig.model.tourHidMenu);
    panel.rig.rig.run(0.1);
    EXPECT_TRUE(panel.controller.isShown());
    panel.rig.rig.run(0.06);
    EXPECT_FALSE(panel.controller.isShown());

    panel.open();
    panel.controller.hideForTour();
    panel.rig.rig.run(0.05);
    panel.open();
    panel.rig.rig.run(0.5);
    EXPECT_TRUE(panel.controller.isShown()) << "a panel opened meanwhile stays";
    EXPECT_FALSE(panel.rig.model.tourHidMenu);
}

TEST(PanelOverTheModel, TheKeyboardReachesAndPressesTheStripsButtons) {
    PanelOverModel panel;
    panel.open();
    panel.rig.model.startTour();
    panel.rig.rig.run(0.05);
    QApplication::processEvents();
    QWidget* window = &panel.controller.panel();
    // The buttons Tab stops at, in the window's focus chain.
    QAbstractButton* next = nullptr;
    QAbstractButton* skip = nullptr;
    QWidget* at = window;
    for (int i = 0; i < 1000; ++i) {
        at = at->nextInFocusChain();
        if (at == window) break;
        auto* button = qobject_cast<QAbstractButton*>(at);
        if (!button || !button->isVisibleTo(window) || !(button->focusPolicy() & Qt::TabFocus)) continue;
        if (button->text() == u"Next") next = button;
        if (button->accessibleName() == u"Skip the tour") skip = button;
    }
    ASSERT_TRUE(next && skip);
    next->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(next, &press);
    QApplication::sendEvent(next, &release);
    EXPECT_EQ(panel.rig.model.tourStep(), 2);
    QApplication::sendEvent(skip, &press);
    QApplication::sendEvent(skip, &release);
    EXPECT_EQ(panel.rig.model.tourStep(), std::nullopt);
}

TEST(PanelOverTheModel, ThePermissionRowSitsAtTheFootOfThePullActionPage) {
    PanelOverModel panel;
    panel.rig.model.menuTab.set(MenuTab::pullAction);
    panel.rig.model.setActions({Settings::Action::darkLight});
    panel.open();
    const QWidget& window = panel.controller.panel();
    const TextView* note = nullptr;
    for (auto* text : window.findChildren<TextView*>()) {
        if (text->isVisibleTo(&window) && text->text() == "Needs nothing.") note = text;
    }
    ASSERT_TRUE(note);
    // The page area keeps 20 points below the page; the free height goes above the row.
    const int bottom = note->mapTo(&window, QPoint(0, note->height())).y();
    EXPECT_NEAR(window.height() - bottom, 20 * panel.rig.model.shownScale(), 4);
}

// Anyone can add designs: however many there are, each tile of the Design page keeps its size and its name,
// the grid scrolls to the last of them, and the slot machine's row stays in sight under it.
TEST(PanelOverTheModel, TheDesignPageScrollsThroughManyDesignsAndKeepsEachTileWhole) {
    for (const int count : {18, 46, 306}) {
        SCOPED_TRACE(count);
        const std::vector<Design> designs = shippedDesignsAndCopies(count);
        const auto slot =
            std::find_if(designs.begin(), designs.end(), [](const Design& d) { return d.slot; });
        ASSERT_NE(slot, designs.end());
        const QString slotID = slot->id;
        PanelOverModel panel(designs);
        panel.rig.model.menuTab.set(MenuTab::design);
        panel.open();
        panel.rig.model.chooseDesign(slotID);
        QApplication::processEvents();
        const QWidget& window = panel.controller.panel();
        const double scale = panel.rig.model.shownScale();
        std::vector<ChoiceCard*> tiles;
        for (auto* card : window.findChildren<ChoiceCard*>()) {
            if (card->isVisibleTo(&window)) tiles.push_back(card);
        }
        ASSERT_EQ(int(tiles.size()), count);
        for (auto* tile : tiles) {
            EXPECT_EQ(tile->height(), std::lround(120 * scale)) << tile->caption().toStdString();
            EXPECT_EQ(tile->shownCaption(), tile->caption());
        }
        auto* view = window.findChild<QScrollArea*>();
        ASSERT_TRUE(view && view->isVisibleTo(&window));
        const auto inSight = [&](QWidget* widget) {
            const QRect shown(view->viewport()->mapTo(&window, QPoint(0, 0)), view->viewport()->size());
            return shown.contains(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()));
        };
        EXPECT_TRUE(inSight(tiles.front()));
        EXPECT_FALSE(inSight(tiles.back()));
        view->ensureWidgetVisible(tiles.back(), 0, 0);
        EXPECT_TRUE(inSight(tiles.back()));
        // Under the grid, and above the page area's margin at the foot of the panel.
        QAbstractButton* dock = nullptr;
        for (auto* button : window.findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == "Slot machine shows on: bottom panel") dock = button;
        }
        ASSERT_TRUE(dock && dock->isVisibleTo(&window));
        const int top = dock->mapTo(&window, QPoint(0, 0)).y();
        EXPECT_GE(top, view->mapTo(&window, QPoint(0, view->height())).y());
        EXPECT_LE(top + dock->height(), window.height() - std::lround(20 * scale) + 1);
    }
}

// The panel's body as the renders take it, at once after it is laid out, and as it stands once the events
// have run: with the designs the program ships the grid fits, shows no bar and spans the page; with many,
// the bar stands in a room of its own at the page's right edge and every tile lies whole left of it; at
// every scale of the panel.
TEST(PanelOverTheModel, TheDesignGridShowsItsBarOnlyWhenItScrollsAndBesideWholeTiles) {
    for (const int count : {6, 46}) {
        PanelOverModel panel(shippedDesignsAndCopies(count));
        SettingsModel& model = panel.rig.model;
        model.selectTab(MenuTab::design);
        for (const double scale : {0.8, 1.0, 1.15}) {
            SCOPED_TRACE(testing::Message() << count << " designs at " << scale);
            model.shownScale.set(scale);
            QWidget body;
            body.setAttribute(Qt::WA_DontShowOnScreen);
            auto* layout = new QVBoxLayout(&body);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(makeSettingsContent(model, &body));
            body.resize(int(std::lround(756 * scale)), int(std::lround(420 * scale)));
            body.show();
            layout->activate();
            for (const char* when : {"at once", "after the events"}) {
                SCOPED_TRACE(when);
                auto* view = body.findChild<QScrollArea*>();
                ASSERT_TRUE(view && view->isVisibleTo(&body));
                const QScrollBar* bar = view->verticalScrollBar();
                const QRect shown(view->viewport()->mapTo(&body, QPoint(0, 0)), view->viewport()->size());
                const int pageRight = view->mapTo(&body, QPoint(view->width(), 0)).x();
                EXPECT_EQ(pageRight, body.width() - std::lround(20 * scale));
                if (count == 6) {
                    EXPECT_FALSE(bar->isVisible());
                    EXPECT_EQ(bar->maximum(), 0);
                    EXPECT_EQ(shown.right() + 1, pageRight);
                } else {
                    ASSERT_TRUE(bar->isVisible());
                    EXPECT_GT(bar->maximum(), 0);
                    const QRect barPlace(bar->mapTo(&body, QPoint(0, 0)), bar->size());
                    EXPECT_EQ(barPlace.right() + 1, pageRight);
                    EXPECT_EQ(barPlace.width(), std::lround(12 * scale));
                    EXPECT_EQ(shown.right() + 1, barPlace.left());
                }
                const auto tiles = view->widget()->findChildren<ChoiceCard*>();
                ASSERT_EQ(int(tiles.size()), count);
                int rightmost = 0;
                for (const auto* tile : tiles) {
                    const QRect place(tile->mapTo(&body, QPoint(0, 0)), tile->size());
                    EXPECT_GE(place.left(), shown.left()) << tile->caption().toStdString();
                    EXPECT_LE(place.right(), shown.right()) << tile->caption().toStdString();
                    rightmost = std::max(rightmost, place.right());
                }
                // The right-hand column ends where the view does, a pixel's rounding aside.
                EXPECT_NEAR(rightmost, shown.right(), 1);
                QApplication::processEvents();
            }
        }
    }
}
