// The pages over a model that has its light: a control changes the light at once, and a model made
// again over the same settings, as at the next launch, shows what was chosen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "light/controller_rig.h"
#include "page_rig.h"
#include "platform/user_defaults.h"
#include "settings_panel/pages/pages.h"
#include "store/keys.h"
#include "ui/choice_card.h"
#include "ui/kit_container.h"
#include "ui/panel_slider.h"
#include "ui/text_view.h"
#include "ui/toggles.h"

using namespace pelm;

namespace {

// Members are built in the order they stand: the designs before the rig that takes them, the keys
// before the hot key. They are destroyed in reverse, so the window and its page go before the
// updates and the model that the page was built over.
struct LitPages {
    std::vector<Design> designs = pagerig::shippedDesigns();
    lightfixture::ControllerRig light{designs.front(), designs};
    fakes::GlobalKeys keys;
    HotKey hotKey{keys};
    std::unique_ptr<SettingsModel> model;
    std::unique_ptr<Updates> updates;
    std::unique_ptr<QWidget> window;
    KitContainer* page = nullptr;

    LitPages() {
        const Bundle bundle(PELM_BUNDLE_DIR);
        registerSpaceGroteskFont(bundle);
        useSymbolsOf(bundle);
        relaunch();
    }
    // A new model over the same settings, as the next launch makes it.
    void relaunch() {
        // The old page was built over the old model and updates, so it goes before they are
        // replaced. From here page points at a deleted widget until show() builds the next one, so
        // named() must wait for show().
        window.reset();
        // The rig with its settings, defaults and controller stays as it is, so a choice outlives
        // this step only if it was stored outside the model.
        model = std::make_unique<SettingsModel>(*light.settings, designs, &hotKey);
        model->setPull(light.controller.get());
        model->reload();
        updates = std::make_unique<Updates>(*light.defaults, QStringList{},
                                            [](UpdaterDriver&, QStringList) { return nullptr; });
    }
    void show(MenuTab tab) {
        window = std::make_unique<QWidget>();
        page = layout::build(pages::page(tab, {*model, *updates}),
                             KitContext(model->shownScale, model->keyboardUsed), window.get());
        // The width follows the model's scale while the height is a fixed 340, so a test that
        // wants another scale sets it before show().
        window->resize(int(std::lround(pages::pageWidth * model->shownScale())), 340);
        page->resize(window->size());
        window->show();
        QApplication::processEvents();
    }
    // Returns the first match among the page's descendants of type W, or null, which the tests use
    // to show that a button is gone. Hidden widgets are passed over; isVisibleTo asks about the
    // widget relative to the page, so the state of the window does not matter.
    template <class W>
    W* named(const QString& name) const {
        for (auto* widget : page->findChildren<W*>()) {
            if (!widget->isVisibleTo(page)) continue;
            if (widget->accessibleName() == name) return widget;
            // A link or a text button goes by its title.
            if constexpr (std::is_base_of_v<QAbstractButton, W>) {
                if (widget->accessibleName().isEmpty() && widget->text() == name) return widget;
            }
        }
        return nullptr;
    }
    // Read from the light's view and not from the model, so a check on it shows that the change
    // got as far as the light.
    const Design& shown() const { return light.view->design(); }
};

}  // namespace

TEST(PagesWithTheLight, EachControlChangesTheLightAtOnceAndStaysSoAfterARestart) {
    LitPages lit;
    lit.model->setLookPart(SettingsModel::LookPart::glow);
    lit.show(MenuTab::lookFeel);
    lit.named<ChoiceCard>("Glow size small")->click();
    EXPECT_EQ(lit.shown().glowSize, GlowSize::small);

    lit.model->setLookPart(SettingsModel::LookPart::size);
    // The page is already open, so the events run before the newly chosen part's controls are
    // looked up; named() would pass over any that are still hidden.
    QApplication::processEvents();
    // 14800 on the slider comes out as 150 percent, not 148, so the value is rounded on its way;
    // the model and the light must agree on the rounded one.
    lit.named<PanelSlider>("Size")->setValue(14800);
    EXPECT_EQ(lit.model->sizePercent(), 150);
    EXPECT_EQ(lit.shown().sizePercent, 150);

    lit.model->setLookPart(SettingsModel::LookPart::swing);
    QApplication::processEvents();
    lit.named<ChoiceCard>("Swing loose")->click();
    EXPECT_EQ(currentSwingPreset(), SwingPreset::loose);

    lit.show(MenuTab::soundBehaviour);
    lit.named<ChoiceCard>("Sound off")->click();
    EXPECT_FALSE(lit.light.defaults->boolValue(keys::SoundOn));
    lit.named<KitToggle>("Click mode")->click();
    EXPECT_TRUE(lit.light.defaults->boolValue(keys::ClickMode));

    lit.show(MenuTab::pullAction);
    lit.named<KitToggle>("Reverse")->click();
    // One click turns Reverse off, so it starts out on, unlike Click mode above, which one click
    // turns on.
    EXPECT_FALSE(lit.light.defaults->boolValue(keys::Reverse));
    EXPECT_EQ(lit.light.logged("setting").back(), "Reverse off");
    lit.named<ChoiceCard>("Coffee: keep the computer awake")->click();
    // The whole set is compared: after the click coffee must be the only action, with none left
    // beside it.
    EXPECT_EQ(lit.light.settings->actions(), Settings::Actions{Settings::Action::coffee});
    // Nothing is checked at once here; the hour is read back as 60 minutes from the model made
    // after the restart.
    lit.named<QAbstractButton>("Coffee timer: 1 hour")->click();

    lit.relaunch();
    EXPECT_EQ(lit.model->glowSize(), GlowSize::small);
    EXPECT_EQ(lit.model->sizePercent(), 150);
    EXPECT_EQ(lit.model->swing(), SwingPreset::loose);
    EXPECT_FALSE(lit.model->soundOn());
    EXPECT_TRUE(lit.model->clickMode());
    EXPECT_FALSE(lit.model->reverse());
    EXPECT_EQ(lit.model->coffeeMinutes(), 60);
    lit.show(MenuTab::soundBehaviour);
    EXPECT_TRUE(lit.named<ChoiceCard>("Sound off")->isChosen());
    // The swing preset is reached through free functions and not through the rig, so a new
    // LitPages would not reset it. Without this line the tests that run later in the process would
    // start with the loose swing.
    setCurrentSwingPreset(SwingPreset::natural);
}

TEST(PagesWithTheLight, ClearingOneWallpaperKeepsTheScreensAndClearingTheLastPutsTheOldPictureBack) {
    LitPages lit;
    const QString beach = QStringLiteral("file:///home/me/beach.jpg");
    // One screen with a picture of its own, which is what has to come back at the end.
    lit.light.pictures.places = {
        DesktopPlace{QStringLiteral("1"),
                     {Rect::of(0, 0, 1600, 1000)},
                     DesktopPicture{beach, beach, QStringLiteral("zoom"), std::nullopt}}};
    QTemporaryDir sources;
    const QString file = sources.path() + "/night.png";
    QImage night(8, 6, QImage::Format_RGB32);
    night.fill(Qt::darkBlue);
    ASSERT_TRUE(night.save(file));
    Wallpaper& wallpaper = lit.light.controller->wallpaper();
    // The flag is true for Dark Mode and false for Light Mode. Both modes get the same file, so
    // that clearing one still leaves a picture chosen.
    ASSERT_TRUE(wallpaper.choose(file, true));
    ASSERT_TRUE(wallpaper.choose(file, false));
    wallpaper.apply(true, std::nullopt);
    const QString shownDark = lit.light.pictures.places[0].picture->uri;
    // Without this the later checks would prove little: had apply() left the beach in place, its
    // return could not be told from no change at all.
    ASSERT_NE(shownDark, beach);

    lit.model->setPullActionShowsDarkLight(true);
    lit.model->reload();
    lit.show(MenuTab::pullAction);
    ASSERT_TRUE(lit.named<QAbstractButton>("Restore my wallpaper"));
    // The number of pictures set so far. An equal number after the first clearing shows that the
    // desktop was not touched, not even to set the same picture again, which the address alone
    // would not tell.
    const auto shows = lit.light.pictures.shown.size();

    // The Light picture stays chosen, so the screens keep what they show and the old picture stays saved.
    lit.named<QAbstractButton>("Clear the Dark Mode wallpaper")->click();
    EXPECT_FALSE(lit.light.settings->wallpaperPath(true));
    EXPECT_TRUE(lit.light.settings->wallpaperPath(false));
    EXPECT_EQ(lit.light.pictures.shown.size(), shows);
    EXPECT_EQ(lit.light.pictures.places[0].picture->uri, shownDark);
    EXPECT_TRUE(lit.named<QAbstractButton>("Add a wallpaper for Dark Mode"));
    EXPECT_FALSE(lit.named<QAbstractButton>("Clear the Dark Mode wallpaper"));
    EXPECT_TRUE(lit.named<QAbstractButton>("Restore my wallpaper"));

    // With no picture left for either mode the desktop gets its own picture back.
    lit.named<QAbstractButton>("Clear the Light Mode wallpaper")->click();
    EXPECT_FALSE(lit.light.settings->wallpaperPath(false));
    EXPECT_EQ(lit.light.pictures.places[0].picture->uri, beach);
    // The saved picture is given up once it is back on the desktop, and the button that offers to
    // restore it goes with it.
    EXPECT_FALSE(wallpaper.hasOriginal());
    EXPECT_FALSE(lit.named<QAbstractButton>("Restore my wallpaper"));
}

TEST(PagesWithTheLight, TheNoteOfASavedPullLogShowsTheWholeFileName) {
    for (double scale : {0.8, 0.975, 1.15}) {
        SCOPED_TRACE(scale);
        LitPages lit;
        // Set before show(), which takes the window's width from it; each scale therefore wraps
        // the note in a page of another width.
        lit.model->shownScale.set(scale);
        lit.show(MenuTab::guide);
        lit.named<QAbstractButton>("Save a pull log")->click();
        QApplication::processEvents();
        // The first call gets the model's observable value and the second reads it; the result is
        // empty while there is no note.
        const auto note = lit.model->reportNote()();
        ASSERT_TRUE(note);
        ASSERT_TRUE(note->startsWith("Saved to your Desktop: Pelmlight pull log ")) << note->toStdString();
        TextView* shown = nullptr;
        for (auto* text : lit.page->findChildren<TextView*>()) {
            if (text->isVisibleTo(lit.page) && text->text() == *note) shown = text;
        }
        ASSERT_TRUE(shown);
        // The text matched the whole note above, but that says nothing of how it is drawn; isCut()
        // tells whether the view had to shorten it.
        EXPECT_FALSE(shown->isCut()) << shown->width() << " px";
    }
}

// A picture the wallpaper service refuses says why beside the wells; a phone's photo is taken and shown.
TEST(PagesWithTheLight, ARefusedWallpaperSaysWhyAndAPhonesPhotoShowsInItsWell) {
    LitPages lit;
    lit.light.pictures.places = {
        DesktopPlace{QStringLiteral("1"), {Rect::of(0, 0, 1600, 1000)}, std::nullopt}};
    lit.model->setPullActionShowsDarkLight(true);
    lit.model->reload();
    lit.show(MenuTab::pullAction);
    // The note is found by its opening words, as its wording changes with the outcome, and is
    // looked up anew on each call, so no pointer is kept across a change of the page.
    const auto note = [&]() -> const TextView* {
        for (auto* text : lit.page->findChildren<TextView*>()) {
            if (text->isVisibleTo(lit.page) &&
                (text->text().startsWith("The picture goes") || text->text().startsWith("This ") ||
                 text->text().startsWith("Only")))
                return text;
        }
        return nullptr;
    };
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->ink(), Ink::soft);

    QTemporaryDir sources;
    // The name ends in .jpg but the content is plain text, so the refusal has to come from reading
    // the file and not from its name.
    const QString words = sources.path() + "/beach.jpg";
    QFile file(words);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture, only words");
    file.close();
    lit.model->wallpaperChosen(words, false);
    QApplication::processEvents();
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->text(), "This file is not a picture Pelm can read.");
    EXPECT_EQ(note()->ink(), Ink::warning);
    // A refused file leaves the well empty: the button still offers to add a picture, not to
    // change one.
    EXPECT_TRUE(lit.named<QAbstractButton>("Add a wallpaper for Light Mode"));

    const QString photo = sources.path() + "/IMG_2041.jpg";
    // 48 million pixels, 144 MB at three bytes each, so the photo also tries any limit on the size
    // of a decoded image.
    QImage pixels(8000, 6000, QImage::Format_RGB888);
    pixels.fill(QColor(200, 120, 60));
    ASSERT_TRUE(pixels.save(photo, "jpg", 90));
    lit.model->wallpaperChosen(photo, false);
    QApplication::processEvents();
    EXPECT_EQ(note()->text(), "The picture goes on every workspace.");
    EXPECT_EQ(note()->ink(), Ink::soft);
    ASSERT_TRUE(lit.named<QAbstractButton>("Light Mode wallpaper, change"));
    const QImage thumb = lit.model->wallpaperThumbs().at(false);
    // 8000 × 6000 divided by 50 on both sides: the thumbnail keeps the photo's 4:3 shape.
    EXPECT_EQ(thumb.size(), QSize(160, 120));
    // The middle pixel may be off by 8, since JPEG does not keep colours exactly.
    EXPECT_NEAR(thumb.pixelColor(80, 60).red(), 200, 8);
}
