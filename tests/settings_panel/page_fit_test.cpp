// Every page in each of its states, for every design, at the three panel sizes: it fits the panel's
// body, no text or caption is cut, and every control has a name. With PELM_PAGE_SHOTS set to a folder,
// each is also drawn there in both modes at one and two pixels a point, to be looked at.

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "page_rig.h"
#include "platform/appearance_mode.h"
#include "settings_panel/tour_strip.h"
#include "ui/buttons.h"
#include "ui/choice_card.h"
#include "ui/segment_switch.h"
#include "ui/text_view.h"

using namespace pelm;
using pagerig::PageRig;
using Action = Settings::Action;
using LookPart = SettingsModel::LookPart;

namespace {

// Every twentieth of the range the grip allows, and the medium size.
constexpr double scales[] = {0.8, 0.85, 0.9, 0.95, 0.975, 1.0, 1.05, 1.1, 1.15};

// The body is 420 points high; the page area pads it by 20 and puts the page 14 under its title.
double pageBudget() {
    // The panel's text sizes are chosen once, by whether the bundle's face is there: it is registered
    // first, as the program does at launch, or every page would be measured in larger type.
    registerSpaceGroteskFont(Bundle(PELM_BUNDLE_DIR));
    const double title = std::ceil(QFontMetricsF(PanelStyle::shared().pageTitle.at(1)).height());
    return 420 - 2 * 20 - title - 14;
}

struct State {
    QString name;
    MenuTab tab;
    std::function<void(SettingsModel&)> set;
};

std::vector<State> states() {
    auto actions = [](Settings::Actions set) { return [set](SettingsModel& m) { m.setActions(set); }; };
    auto part = [](LookPart p) { return [p](SettingsModel& m) { m.setLookPart(p); }; };
    return {
        {"pull-dark-light", MenuTab::pullAction, actions({Action::darkLight})},
        {"pull-music", MenuTab::pullAction, actions({Action::music})},
        {"pull-fidget", MenuTab::pullAction, actions({})},
        {"pull-coffee", MenuTab::pullAction, actions({Action::coffee})},
        {"pull-website", MenuTab::pullAction,
         [](SettingsModel& m) {
             m.setActions({Action::website});
             m.setWebsiteText("ftp://pelmlight.example");
         }},
        {"pull-open-item", MenuTab::pullAction,
         [](SettingsModel& m) {
             m.setActions({Action::openItem});
             m.openItemName.set("Text Editor");
         }},
        {"pull-wallpapers", MenuTab::pullAction,
         [](SettingsModel& m) {
             m.setActions({Action::music});
             m.setPullActionShowsDarkLight(true);
             m.setHasOriginalWallpaper(true);
             QImage night(160, 100, QImage::Format_RGB32);
             night.fill(QColor(30, 40, 90));
             m.wallpaperThumbs.set({{true, night}});
         }},
        {"pull-shortcut-warning", MenuTab::pullAction,
         [](SettingsModel& m) {
             m.startRecordingShortcut();
             m.whatsNewUnseen.set({"pullAction.reverse", "pullAction.pullShortcut", "pullAction.darkLight"});
         }},
        {"design", MenuTab::design, [](SettingsModel&) {}},
        {"design-slot-on-dock", MenuTab::design,
         [](SettingsModel& m) {
             for (const auto& design : m.visibleDesigns()) {
                 if (design.hasPlacement) m.setCurrentDesignID(design.id);
             }
             m.slotPlacement.set(SlotPlacement::dock);
         }},
        {"look-size", MenuTab::lookFeel,
         [](SettingsModel& m) {
             m.setLookPart(LookPart::size);
             m.sizeCapped.set(true);
             m.tourStep.set(4);
         }},
        {"look-cord", MenuTab::lookFeel, part(LookPart::cord)},
        {"look-glow", MenuTab::lookFeel, part(LookPart::glow)},
        {"look-swing", MenuTab::lookFeel, part(LookPart::swing)},
        {"sound", MenuTab::soundBehaviour, [](SettingsModel&) {}},
        {"help", MenuTab::guide,
         [](SettingsModel& m) {
             m.whatsNewUnseen.set({"guide.fullScreen"});
             m.resetNote.set(true);
         }},
    };
}

void expectNothingCut(QWidget* page) {
    for (auto* text : page->findChildren<TextView*>()) {
        if (!text->isVisibleTo(page)) continue;
        if (text->hasHeightForWidth()) {
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
        } else {
            EXPECT_EQ(text->fitted(text->width()).text, text->text());
        }
    }
    for (auto* card : page->findChildren<ChoiceCard*>()) {
        if (card->isVisibleTo(page)) {
            EXPECT_EQ(card->shownCaption(), card->caption());
        }
    }
    for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(page) || qobject_cast<ChoiceCard*>(button)) continue;
        // A segment's title may shrink to 80 % before it is cut.
        const double shrinks = qobject_cast<SegmentButton*>(button) ? 0.8 : 1;
        EXPECT_GE(button->width(), button->sizeHint().width() * shrinks - 1) << button->text().toStdString();
    }
}

// A screen reader finds every control by a name.
void expectEveryControlNamed(QWidget* page) {
    for (auto* control : page->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(page) || !(control->focusPolicy() & Qt::TabFocus)) continue;
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const bool named = !control->accessibleName().isEmpty() || (button && !button->text().isEmpty());
        EXPECT_TRUE(named) << control->metaObject()->className();
    }
}

QImage render(QWidget* page, Mode mode, double ratio) {
    const QSize size = page->size();
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // The panel's opaque backing where the desktop has no blur.
    image.fill(mode == Mode::dark ? QColor(40, 40, 43) : QColor(236, 236, 238));
    page->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace

TEST(PageFit, EveryPageFitsTheBodyAndCutsNoText) {
    const double budget = pageBudget();
    const auto designs = pagerig::shippedDesigns();
    for (const auto& state : states()) {
        for (const auto& design : designs) {
            if (design.status == Design::Status::draft) continue;
            for (double scale : scales) {
                PageRig rig;
                rig.model.setCurrentDesignID(design.id);
                rig.model.refreshDesignOptions();
                state.set(rig.model);
                auto* page = rig.show(state.tab, scale);
                SCOPED_TRACE((state.name + " " + design.id + " " + QString::number(scale)).toStdString());
                EXPECT_LE(rig.neededHeight(), budget + 0.5);
                expectNothingCut(page);
                expectEveryControlNamed(page);
            }
        }
    }
}

TEST(PageFit, TheTourStripCutsNoTextAtAnyStepOrScale) {
    for (double scale : scales) {
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(QStringLiteral("step %1 at %2").arg(step).arg(scale).toStdString());
            PageRig rig;
            rig.model.shownScale.set(scale);
            rig.model.tourStep.set(step);
            QWidget* strip = makeTourStrip(rig.model, rig.kit, rig.window.get());
            const QSize size(int(std::lround(756 * scale)), int(std::lround(83 * scale)));
            rig.window->resize(size);
            strip->resize(size);
            rig.window->show();
            QApplication::processEvents();
            expectNothingCut(strip);
            expectEveryControlNamed(strip);
            for (auto* text : strip->findChildren<TextView*>()) {
                if (!text->isVisibleTo(strip) || !text->hasHeightForWidth()) continue;
                // Its two lines hold the whole text: nothing ends in an ellipsis.
                const QRectF needed =
                    QFontMetricsF(text->panelFont().at(scale))
                        .boundingRect(QRectF(0, 0, text->width(), 1e6), Qt::TextWordWrap, text->text());
                EXPECT_LE(needed.height(), text->height() + 1) << text->text().toStdString();
                EXPECT_LE(text->mapTo(strip, QPoint(0, text->height())).y(), size.height());
            }
        }
    }
}

TEST(PageFit, Shots) {
    const QString folder = qEnvironmentVariable("PELM_PAGE_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set PELM_PAGE_SHOTS to a folder to draw the pages there";
    QDir().mkpath(folder);
    const QString shownDesign = qEnvironmentVariable("PELM_PAGE_DESIGN", "00-edison");
    for (Mode mode : {Mode::light, Mode::dark}) {
        AppearanceMode::shared().setFixed(mode == Mode::dark);
        for (const auto& state : states()) {
            for (double scale : scales) {
                PageRig rig;
                rig.model.setCurrentDesignID(shownDesign);
                rig.model.refreshDesignOptions();
                rig.model.loadThumbnails();
                state.set(rig.model);
                auto* page = rig.show(state.tab, scale);
                // The page as tall as the body leaves it, so a shot shows how much room is left.
                rig.window->resize(page->width(), int(std::lround(pageBudget() * scale)));
                page->resize(rig.window->size());
                QApplication::processEvents();
                for (double ratio : {1.0, 2.0}) {
                    const QString name = QStringLiteral("%1-%2-%3-x%4.png")
                                             .arg(state.name, mode == Mode::dark ? "dark" : "light")
                                             .arg(scale, 0, 'f', 3)
                                             .arg(int(ratio));
                    // The window, so that the tour's rings over the page are drawn too.
                    EXPECT_TRUE(render(rig.window.get(), mode, ratio).save(folder + '/' + name));
                }
            }
        }
        // The tour's strip at its longest texts.
        for (int step : {5, 6}) {
            for (double scale : {0.8, 1.15}) {
                PageRig rig;
                rig.model.shownScale.set(scale);
                rig.model.tourStep.set(step);
                QWidget* strip = makeTourStrip(rig.model, rig.kit, rig.window.get());
                strip->resize(int(std::lround(756 * scale)), int(std::lround(83 * scale)));
                rig.window->resize(strip->size());
                rig.window->show();
                QApplication::processEvents();
                const QString name = QStringLiteral("tour-%1-%2-%3-x2.png")
                                         .arg(step)
                                         .arg(mode == Mode::dark ? "dark" : "light")
                                         .arg(scale, 0, 'f', 3);
                EXPECT_TRUE(render(strip, mode, 2).save(folder + '/' + name));
            }
        }
    }
    AppearanceMode::shared().setFixed(std::nullopt);
}
