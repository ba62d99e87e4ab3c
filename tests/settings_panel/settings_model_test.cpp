/*
 * Runs SettingsModel on the rig's store, light and file pickers, and checks what it shows, what it
 * writes back and what it announces. Data goes both ways: a test puts raw values into the defaults
 * and calls reload() to see them mirrored, or calls a setter and looks the key up in the store.
 * Model values are read by calling them, and onChange() counts announcements. The rig records
 * requests for a picker, and the test decides with answerPicker() whether a choice or a cancel
 * comes back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model_rig.h"
#include "onboarding/whats_new.h"
#include "platform/bookmark.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/web_addresses.h"

using pelm::MenuTab;
using pelm::SettingsModel;
using pelm::Value;
using LookPart = SettingsModel::LookPart;
using modelrig::ModelRig;

// An older tab name can stand for a tab together with a part of it: cordGlow opens lookFeel at the
// cord. An unknown name gives the same result as no name, pullAction with the size part.
TEST(SettingsModel, TakesTabSubPageAndScaleFromStoredAndOlderNames) {
    struct Case {
        std::optional<QString> tab;
        MenuTab expectedTab;
        LookPart expectedPart;
        bool darkLight;
    };
    const std::vector<Case> cases{
        {QStringLiteral("cordGlow"), MenuTab::lookFeel, LookPart::cord, false},
        {QStringLiteral("swing"), MenuTab::lookFeel, LookPart::swing, false},
        {QStringLiteral("darkLight"), MenuTab::pullAction, LookPart::size, true},
        {QStringLiteral("soundBehaviour"), MenuTab::soundBehaviour, LookPart::size, false},
        {QStringLiteral("no such tab"), MenuTab::pullAction, LookPart::size, false},
        {std::nullopt, MenuTab::pullAction, LookPart::size, false},
    };
    for (const Case& c : cases) {
        ModelRig rig;
        if (c.tab) rig.defaults().set(pelm::keys::MenuTab, Value(*c.tab));
        // The rig's own model was built before the key was set, so a second model is made here to
        // read the stored value as it is constructed.
        SettingsModel model(*rig.rig.settings, {});
        EXPECT_EQ(model.menuTab(), c.expectedTab) << c.tab.value_or("none").toStdString();
        EXPECT_EQ(model.lookPart()(), c.expectedPart) << c.tab.value_or("none").toStdString();
        EXPECT_EQ(model.pullActionShowsDarkLight()(), c.darkLight);
    }

    // Stored scales are clamped to 0.8 through 1.15, so 2.0 becomes 1.15 and 0.5 becomes 0.8. Zero
    // is not clamped: it counts as nothing stored and gives the default of 0.975.
    const std::vector<std::pair<std::optional<double>, double>> scales{
        {2.0, 1.15}, {0.5, 0.8}, {1.0, 1.0}, {0.0, 0.975}, {std::nullopt, 0.975}};
    for (const auto& [stored, expected] : scales) {
        ModelRig rig;
        if (stored) rig.defaults().set(pelm::keys::MenuScale, Value(*stored));
        SettingsModel model(*rig.rig.settings, {});
        EXPECT_DOUBLE_EQ(model.menuScale()(), expected) << stored.value_or(-1);
    }
    ModelRig large;
    large.defaults().set(pelm::keys::MenuSize, Value("large"));
    // The named size is used when no number is stored, so the number is removed to let "large"
    // decide; it stands for 1.15.
    large.defaults().remove(pelm::keys::MenuScale);
    EXPECT_DOUBLE_EQ(SettingsModel(*large.rig.settings, {}).menuScale()(), 1.15);
}

TEST(SettingsModel, ReloadMirrorsTheStoreAndTheLightAndAnnouncesOnlyChanges) {
    ModelRig rig;
    rig.defaults().set(pelm::keys::RestingOpacity, Value(0.75));
    rig.defaults().set(pelm::keys::ClickMode, Value(true));
    rig.defaults().set(pelm::keys::CoffeeMinutes, Value(60));
    rig.model.reload();
    EXPECT_EQ(rig.model.currentDesignID()(), QStringLiteral("string"));
    EXPECT_TRUE(rig.model.clickMode());
    EXPECT_DOUBLE_EQ(rig.model.opacity(), 0.75);
    EXPECT_EQ(rig.model.coffeeMinutes(), 60);
    // No website was stored, so the field shows the product's own site.
    EXPECT_EQ(rig.model.websiteText()(), pelm::web::productSiteText());
    EXPECT_EQ(rig.model.actions()(), pelm::Settings::Actions{pelm::Settings::Action::darkLight});

    // A second reload with nothing changed tells no view and relayouts nothing.
    int announced = 0;
    QObject watcher;
    for (const pelm::Observable* value : std::initializer_list<const pelm::Observable*>{
             &rig.model.currentDesignID(), &rig.model.opacity, &rig.model.cordLength,
             &rig.model.wallpaperThumbs, &rig.model.actions(), &rig.model.websiteText(),
             &rig.model.openItemIcon, &rig.model.sizePercent})
        value->onChange(&watcher, [&] { ++announced; });
    // The first reload may have asked for relayouts already, so the count is compared with its
    // value here and not with zero.
    const int relayouts = rig.relayouts;
    rig.model.reload();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(rig.relayouts, relayouts);

    // Real numbers move only by more than a control could show.
    rig.defaults().set(pelm::keys::RestingOpacity, Value(0.7504));
    rig.model.reload();
    // The step of 0.0004 is ignored and the model keeps 0.75. The next value is 0.002 away from
    // that and goes through, so the threshold lies between the two.
    EXPECT_DOUBLE_EQ(rig.model.opacity(), 0.75);
    rig.defaults().set(pelm::keys::RestingOpacity, Value(0.752));
    rig.model.reload();
    EXPECT_DOUBLE_EQ(rig.model.opacity(), 0.752);

    // The typed text stays as typed while it means the stored address.
    rig.model.setWebsiteText(QStringLiteral("  example.com \n"));
    // The store gets the trimmed address while the field keeps the spaces and the line break. A
    // reload that copied the store back would change the text under the user's cursor.
    EXPECT_EQ(rig.defaults().value(pelm::keys::WebsiteAddress), Value("example.com"));
    rig.model.reload();
    EXPECT_EQ(rig.model.websiteText()(), QStringLiteral("  example.com \n"));

    // Drafts show only until the next opening.
    rig.model.setShowDrafts(true);
    rig.model.reload();
    EXPECT_FALSE(rig.model.showDrafts()());
}

TEST(SettingsModel, WithoutTheLightReadsTheStore) {
    ModelRig rig(false);
    // With no light to ask, the design id comes straight from the store, even when it belongs to
    // no known design. That is why currentDesign() is empty below while the id is not.
    rig.defaults().set(pelm::keys::Design, Value("elsewhere"));
    rig.model.reload();
    EXPECT_EQ(rig.model.currentDesignID()(), QStringLiteral("elsewhere"));
    EXPECT_FALSE(rig.model.sizeCapped());
    EXPECT_TRUE(rig.model.bulbIsLit());
    EXPECT_FALSE(rig.model.currentDesign());
    // No stored length and no current design.
    EXPECT_DOUBLE_EQ(rig.model.cordLength(), 50);
    EXPECT_DOUBLE_EQ(rig.model.topCordLength(), 0);
}

TEST(SettingsModel, DesignChoicesFollowTheDesigns) {
    pelm::Design object = lightfixture::object();
    // The object gets a pull string so that the check on cordAdjustable has something to turn
    // down; without one it would pass for the wrong reason.
    object.pullString = pelm::Design::PullString{};
    object.status = pelm::Design::Status::live;
    pelm::Design draft = lightfixture::pullString();
    draft.id = QStringLiteral("draft");
    draft.status = pelm::Design::Status::draft;
    pelm::Design live = lightfixture::pullString();
    live.status = pelm::Design::Status::live;
    // The copy is taken after the status was set to live, so only available = false can keep this
    // design out of the visible list.
    pelm::Design gone = live;
    gone.id = QStringLiteral("gone");
    gone.available = false;
    ModelRig rig(true, {live, object, draft, gone});

    const auto& choices = rig.model.designs();
    // designs() holds the draft and the unavailable design too; leaving them out is the work of
    // visibleDesigns().
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_TRUE(choices[0].cordAdjustable);
    // An object's string is never its pull cord.
    EXPECT_FALSE(choices[1].cordAdjustable);
    EXPECT_FALSE(choices[1].hasSeparatePullCord);

    auto ids = [&] {
        QStringList shown;
        for (const auto& choice : rig.model.visibleDesigns()) shown << choice.id;
        return shown;
    };
    EXPECT_EQ(ids(), (QStringList{"string", "object"}));
    rig.model.setShowDrafts(true);
    // Showing drafts lifts only the draft filter. The unavailable design stays out in both lists.
    EXPECT_EQ(ids(), (QStringList{"string", "object", "draft"}));
}

TEST(SettingsModel, OneItemPickerAtATimeAndACancelKeepsTheItem) {
    ModelRig rig;
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.txt"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // file has to exist, because a path with no item behind it is refused.
    QFile(first).open(QIODevice::WriteOnly);
    bool held = false;
    // The model reports through this callback when a picker goes up or comes down; the
    // controller's panel has to stay open in between.
    rig.model.holdOpen = [&](bool on) { held = on; };

    // The first call opens the picker and the other four count as repeats. All five bring it to
    // the front, so fronts is 5 while shown stays at 1.
    for (int i = 0; i < 5; ++i) rig.model.chooseOpenItem();
    ASSERT_EQ(rig.pickers.shown.size(), 1u);
    EXPECT_EQ(rig.pickers.shown[0].title, QStringLiteral("Choose what a pull opens"));
    EXPECT_EQ(rig.model.pickerRepeats, 4);
    EXPECT_EQ(rig.pickers.fronts, 5);
    EXPECT_TRUE(held);
    // The wallpaper wells wait for it too.
    rig.model.chooseWallpaper(true);
    EXPECT_EQ(rig.pickers.shown.size(), 1u);

    rig.answerPicker(first);
    EXPECT_FALSE(held);
    EXPECT_FALSE(rig.model.isPickerUp());
    EXPECT_EQ(rig.model.openItemName(), QStringLiteral("first.txt"));
    EXPECT_TRUE(rig.model.openItemIcon());

    rig.model.chooseOpenItem();
    // An empty answer is a cancel. It has to leave the earlier choice alone, not clear it.
    rig.answerPicker(std::nullopt);
    EXPECT_EQ(rig.model.openItemName(), QStringLiteral("first.txt"));

    // A path that is no item changes nothing.
    rig.model.openItemChosen(folder.filePath(QStringLiteral("never made")));
    EXPECT_EQ(rig.model.openItemName(), QStringLiteral("first.txt"));
    // The refused path is not stored, so the item in use is still first.txt, which exists.
    EXPECT_FALSE(rig.model.openItemMissing());

    // An item since deleted shows as missing, not as the old name.
    QFile::remove(first);
    // The model looks at the disk again on a refresh, which is when the deleted file is noticed.
    rig.model.refreshOpenItem();
    EXPECT_FALSE(rig.model.openItemName());
    EXPECT_FALSE(rig.model.openItemIcon());
    EXPECT_TRUE(rig.model.openItemMissing());
}

TEST(SettingsModel, ATestItemIsTakenWithoutAPicker) {
    ModelRig rig;
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Notes"));
    // A folder is as good an item as a file. The preset path serves one call: chooseOpenItem()
    // clears it as it takes it, so a later call would ask with a picker again.
    rig.model.testOpenItem = folder.filePath(QStringLiteral("Notes"));
    rig.model.chooseOpenItem();
    EXPECT_TRUE(rig.pickers.shown.empty());
    EXPECT_FALSE(rig.model.testOpenItem);
    EXPECT_EQ(rig.model.openItemName(), QStringLiteral("Notes"));
}

TEST(SettingsModel, WebsiteProblems) {
    ModelRig rig;
    // Text is judged after trimming, so three spaces count as no website and " example.com "
    // passes. An address without a scheme is accepted, while a scheme other than http or https is
    // refused.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {QStringLiteral("   "), QStringLiteral("Add a website first")},
        {QStringLiteral("ftp://files.example.com"),
         QStringLiteral("Use a web address like example.com (only http and https)")},
        {QStringLiteral("javascript:alert(1)"),
         QStringLiteral("Use a web address like example.com (only http and https)")},
        {QStringLiteral(" example.com "), std::nullopt},
        {QStringLiteral("https://example.com/page?a=1"), std::nullopt},
    };
    for (const auto& [typed, problem] : cases) {
        rig.model.setWebsiteText(typed);
        EXPECT_EQ(rig.model.websiteProblem(), problem) << typed.toStdString();
    }
}

TEST(SettingsModel, ThumbnailsAreMadeOncePerRun) {
    ModelRig rig;
    rig.model.loadThumbnails();
    const auto& made = rig.model.thumbnails();
    // The map has one entry for each of the rig's two designs, keyed by design id, with a pair of
    // images as its value.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made.at(QStringLiteral("string")).first.isNull());
    int announced = 0;
    QObject watcher;
    rig.model.thumbnails.onChange(&watcher, [&] { ++announced; });
    // Views listening to thumbnails must not redraw for a second load, so it has to end without an
    // announcement.
    rig.model.loadThumbnails();
    EXPECT_EQ(announced, 0);
}

TEST(SettingsModel, WallpaperThumbnailsOnlyForPicturesAndOnlyWhenAFileChanged) {
    ModelRig rig;
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("wide.png"));
    QImage(640, 320, QImage::Format_RGB32).save(picture);
    // The name ends in .png but the content is plain text, so a check of the extension alone would
    // let it through.
    const QString text = folder.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    file.open(QIODevice::WriteOnly);
    file.write("not a picture");
    // Closing flushes the text to disk, so that the model reads the real content and not an empty
    // file.
    file.close();
    rig.rig.settings->setWallpaperPath(text, false);
    rig.rig.settings->setWallpaperPath(picture, true);

    int made = 0;
    QObject watcher;
    rig.model.wallpaperThumbs.onChange(&watcher, [&] { ++made; });
    rig.model.refreshWallpapers();
    rig.model.refreshWallpapers();
    // The first refresh announces the one thumbnail it made. The second finds the same files and
    // stays silent.
    EXPECT_EQ(made, 1);
    const auto& thumbs = rig.model.wallpaperThumbs();
    EXPECT_FALSE(thumbs.contains(false));
    ASSERT_TRUE(thumbs.contains(true));
    // A 640 by 320 picture is scaled down to a quarter, with its proportions kept.
    EXPECT_EQ(thumbs.at(true).size(), QSize(160, 80));
}

TEST(SettingsModel, WhatsNewCountsAsSeenOnlyWhereItShows) {
    ModelRig rig;
    const std::set<QString> all{"lookFeel.size", "pullAction.darkLight", "pullAction.pullShortcut",
                                "pullAction.reverse"};
    rig.model.menuTab.set(MenuTab::lookFeel);
    // The lookFeel tab is open at the cord part, but its only unseen entry belongs to the size
    // part, so nothing on view can be marked.
    rig.model.setLookPart(LookPart::cord);
    rig.model.whatsNewUnseen.set(all);
    rig.model.markVisibleWhatsNewSeen();
    EXPECT_EQ(rig.model.whatsNewUnseen(), all);

    // While a tour runs nothing counts as seen.
    rig.model.menuTab.set(MenuTab::pullAction);
    rig.model.tourStep.set(2);
    rig.model.markVisibleWhatsNewSeen();
    EXPECT_EQ(rig.model.whatsNewUnseen(), all);

    rig.model.tourStep.set(std::nullopt);
    rig.model.markVisibleWhatsNewSeen();
    // The pull shortcut and the reverse entry are on the page itself and are marked. The Dark &
    // Light entry sits behind its options, which are closed, and the size entry is on another tab.
    EXPECT_EQ(rig.model.whatsNewUnseen(), (std::set<QString>{"lookFeel.size", "pullAction.darkLight"}));
    // The shorter set is written to the settings as well, so a model built later does not bring
    // the marks back.
    EXPECT_EQ(rig.rig.settings->whatsNewUnseen(), (QStringList{"lookFeel.size", "pullAction.darkLight"}));

    // Leaving the Dark & Light options counts theirs as seen.
    rig.model.setPullActionShowsDarkLight(true);
    rig.model.setPullActionShowsDarkLight(false);
    EXPECT_EQ(rig.model.whatsNewUnseen(), (std::set<QString>{"lookFeel.size"}));
}

TEST(SettingsModel, WallpaperNoteWithoutADownloadAndOneDownloadAtATime) {
    ModelRig rig;
    // The download source is shared state outside the rig. Without one, asking for the wallpapers
    // shows a note and starts no download.
    pelm::Wallpaper::downloadSource().reset();
    rig.model.getDefaultWallpapers();
    EXPECT_TRUE(rig.model.wallpaperSoonNote()());
    EXPECT_FALSE(rig.model.downloadingWallpapers());
    // The note is still up after 2.4 seconds and gone after 2.6, so the two runs close in on its
    // time from both sides.
    rig.rig.run(2.4);
    EXPECT_TRUE(rig.model.wallpaperSoonNote()());
    rig.rig.run(0.2);
    EXPECT_FALSE(rig.model.wallpaperSoonNote()());
    // One relayout belongs to the note coming and one to its going.
    EXPECT_EQ(rig.relayouts, 2);

    // A download that runs is not started again.
    rig.model.downloadingWallpapers.set(true);
    rig.model.downloadWallpapers();
    EXPECT_TRUE(rig.model.downloadingWallpapers());
}

TEST(SettingsModel, CoffeeTimerIsStoredAndLogged) {
    ModelRig rig;
    rig.model.setCoffeeMinutes(120);
    EXPECT_EQ(rig.defaults().value(pelm::keys::CoffeeMinutes), Value(120));
    rig.model.setCoffeeMinutes(std::nullopt);
    // No time limit is stored as a missing key, not as zero. The log below words both states: 120
    // minutes reads as 2 hours, and no limit as until the next pull.
    EXPECT_FALSE(rig.defaults().contains(pelm::keys::CoffeeMinutes));
    EXPECT_FALSE(rig.model.coffeeMinutes());
    EXPECT_EQ(rig.logged(QStringLiteral("setting")),
              (QStringList{"Coffee timer: 2 hours", "Coffee timer: until the next pull"}));
}

TEST(SettingsModel, PullLogSavedOrTheReasonItWasNot) {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The folder may not exist yet on the machine that runs the tests, and the saved log needs it.
    QDir().mkpath(desktop);
    {
        ModelRig rig;
        rig.model.savePullLog();
        ASSERT_TRUE(rig.model.reportNote()());
        EXPECT_TRUE(rig.model.reportNote()()->startsWith(
            QStringLiteral("Saved to your Desktop: Pelmlight pull log ")));
        // "Saved to your Desktop: " is 23 characters long, so mid(23) leaves the bare file name to
        // look for in the folder.
        EXPECT_TRUE(QFile::exists(QDir(desktop).filePath(rig.model.reportNote()()->mid(23))));
    }
    {
        // A Desktop that cannot take the file.
        QDir(desktop).removeRecursively();
        QFile blocker(desktop);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ModelRig rig;
        rig.model.savePullLog();
        EXPECT_EQ(rig.model.reportNote()(), QStringLiteral("Could not write to the Desktop"));
        // The blocker must go, or mkpath() could not make the folder in a later run.
        QFile::remove(desktop);
    }
    ModelRig withoutLight(false);
    withoutLight.model.savePullLog();
    EXPECT_EQ(withoutLight.model.reportNote()(), QStringLiteral("Could not write to the Desktop"));
}

TEST(SettingsModel, PermissionNotes) {
    using A = pelm::Settings::Action;
    // Coffee and website have a sentence of their own only when chosen alone. Together they give
    // the same text as no action, so the note does not grow with the number of actions.
    const std::vector<std::pair<pelm::Settings::Actions, QString>> cases{
        {{A::darkLight, A::music}, QStringLiteral("Needs nothing.")},
        {{A::music}, QStringLiteral("Music needs nothing to press your computer's Play/Pause key.")},
        {{A::coffee}, QStringLiteral("Needs nothing. Keeps your computer awake until the next pull.")},
        {{A::website}, QStringLiteral("Needs nothing. A pull flips the light and opens your website.")},
        {{A::coffee, A::website}, QStringLiteral("Needs nothing. A pull just flips the light.")},
        {{}, QStringLiteral("Needs nothing. A pull just flips the light.")},
    };
    for (const auto& [actions, note] : cases) EXPECT_EQ(pelm::permissionNote(actions), note);
}

TEST(SettingsModel, MenuScaleClampsAndSavesOnlyWhenAsked) {
    ModelRig rig;
    int resized = 0;
    rig.model.onMenuSizeChange = [&] { ++resized; };
    // With false the scale is clamped and shown, and the window is resized, but the store is left
    // alone.
    rig.model.setMenuScale(false, 1.3);
    EXPECT_DOUBLE_EQ(rig.model.menuScale()(), 1.15);
    EXPECT_EQ(resized, 1);
    EXPECT_NE(rig.defaults().value(pelm::keys::MenuScale), Value(1.15));
    // 1.1503 clamps to the 1.15 already shown, so no resize is announced, yet the value must still
    // be saved. Skipping the save because nothing changed would lose it.
    rig.model.setMenuScale(true, 1.1503);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(rig.defaults().value(pelm::keys::MenuScale), Value(1.15));
    // The named size is written beside the number, here as large, the name that reads back as
    // 1.15.
    EXPECT_EQ(rig.defaults().value(pelm::keys::MenuSize), Value("large"));
}

TEST(SettingsModel, AChosenWallpaperIsImportedAndAFileThatIsNoPictureChangesNothing) {
    ModelRig rig;
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.jpg"));
    QFile file(text);
    file.open(QIODevice::WriteOnly);
    file.write("not a picture");
    file.close();
    const QString picture = folder.filePath(QStringLiteral("night.png"));
    QImage(64, 48, QImage::Format_RGB32).save(picture);

    rig.model.chooseWallpaper(true);
    ASSERT_EQ(rig.pickers.shown.size(), 1u);
    EXPECT_EQ(rig.pickers.shown[0].title, QStringLiteral("Choose a wallpaper for Dark Mode"));
    EXPECT_EQ(rig.pickers.shown[0].kind, pelm::PickerRequest::Kind::image);
    // A refused file leaves neither a stored path nor a thumbnail, although its name ends in .jpg.
    // The picker is finished all the same, so the next request can open one.
    rig.answerPicker(text);
    EXPECT_FALSE(rig.rig.settings->wallpaperPath(true));
    EXPECT_TRUE(rig.model.wallpaperThumbs().empty());

    rig.model.chooseWallpaper(true);
    rig.answerPicker(picture);
    ASSERT_TRUE(rig.rig.settings->wallpaperPath(true));
    // The stored path differs from the chosen one: the settings point at the imported picture, not
    // at the user's file.
    EXPECT_NE(*rig.rig.settings->wallpaperPath(true), picture);
    // A picture smaller than the thumbnail size is not enlarged: 64 by 48 stays as it is.
    EXPECT_EQ(rig.model.wallpaperThumbs().at(true).size(), QSize(64, 48));
    EXPECT_FALSE(rig.rig.settings->wallpaperPath(false));
}
