// The pages over a model without a light: what each shows for the model's values, and what a press,
// a drag or typing asks of the model.

#include <gtest/gtest.h>

#include "scripted_updater.h"

#include <time.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "page_rig.h"
#include "platform/appearance_mode.h"
#include "platform/clock.h"
#include "platform/updater.h"
#include "settings_panel/pages/page_links.h"
#include "store/keys.h"
#include "ui/buttons.h"
#include "ui/choice_card.h"
#include "ui/marks.h"
#include "ui/panel_slider.h"
#include "ui/segment_switch.h"
#include "ui/text_field.h"
#include "ui/text_view.h"
#include "ui/toggles.h"

using namespace pelm;
using pagerig::PageRig;
using Action = Settings::Action;

namespace {

// Takes null, so a control that named() did not find counts as not shown. isVisibleTo asks whether
// the widget and its parents up to the page are unhidden, whatever the window itself is doing.
bool shows(QWidget* page, QWidget* widget) {
    return widget && widget->isVisibleTo(page);
}

// The texts on show, in the page's order.
QStringList shownTexts(QWidget* page) {
    QStringList texts;
    for (auto* text : page->findChildren<TextView*>()) {
        if (shows(page, text)) texts << text->text();
    }
    // Button titles come after all the text views, so the list is two runs, one behind the other.
    // Tests therefore look for a whole entry with contains(), or for the start of one, and do not
    // rely on positions.
    for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (shows(page, button) && !button->text().isEmpty()) texts << button->text();
    }
    return texts;
}

// The update driver the Help page shows, over an updater the test plays.
struct PlayedUpdates {
    // Not owned: it points into the updater that the factory below hands to `updates`. It is
    // declared before `updates` so that its null initializer runs first; the other way round it
    // could wipe a pointer the factory had already set.
    ScriptedUpdater* fake = nullptr;
    Updates updates;
    // The factory captures `this`, so the object has to stay where it was built for as long as the
    // factory may be called.
    explicit PlayedUpdates(PageRig& rig)
        : updates(rig.defaults, {}, [this](UpdaterDriver& driver, QStringList) {
              auto updater = std::make_unique<ScriptedUpdater>();
              // With the driver in hand, a test can report results to it just as an updater would,
              // by calling noUpdateFound, updaterError or downloadStarted.
              updater->driver = &driver;
              // The raw pointer is taken while the unique_ptr still owns the updater; the return
              // below gives that ownership away.
              fake = updater.get();
              return updater;
          }) {
        updates.start();
        // show() passes *shownUpdates to the page it builds, so a PlayedUpdates has to exist
        // before the call to show(). Setting the pointer later would not reach a page that is
        // already built.
        rig.shownUpdates = &updates;
    }
};

// Captions of the cards on show that are chosen, in the order findChildren gives. Tests compare
// the whole list, so a second card left chosen by mistake fails them as surely as a missing one.
QStringList chosenCards(QWidget* page) {
    QStringList chosen;
    for (auto* card : page->findChildren<ChoiceCard*>()) {
        if (shows(page, card) && card->isChosen()) chosen << card->caption();
    }
    return chosen;
}

}  // namespace

// One page is built before the loop and kept for all the cases, so this also checks that a page
// already on show follows a change of the actions.
TEST(PullActionPage, TilesOptionsAndPermissionFollowTheActions) {
    struct Case {
        Settings::Actions actions;
        // In the order the tiles stand on the page, since the lists are compared as they are: Dark
        // & Light comes before Music.
        QStringList chosen;
        QString section;  // the option section's title, or the wallpaper link
        QString permission;
    };
    const std::vector<Case> cases{
        {{}, {"Fidget"}, {}, "Needs nothing. A pull just flips the light."},
        {{Action::darkLight}, {"Dark & Light"}, "Wallpaper: Dark & Light, above", "Needs nothing."},
        {{Action::darkLight, Action::music},
         {"Dark & Light", "Music"},
         "Wallpaper: Dark & Light, above",
         "Needs nothing."},
        {{Action::coffee},
         {"Coffee"},
         "Coffee timer",
         "Needs nothing. Keeps your computer awake until the next pull."},
        {{Action::website},
         {"Open Website"},
         "Website",
         "Needs nothing. A pull flips the light and opens your website."},
        {{Action::openItem},
         {"Open Any App/File"},
         "App, file or folder",
         "Needs nothing. A pull flips the light and opens your choice, like a double-click."},
        // No tile rule matches exactly: Music shows chosen, Coffee does not, and no options show.
        {{Action::music, Action::coffee},
         {"Music"},
         {},
         "Music needs nothing to press your computer's Play/Pause key."},
    };
    PageRig rig;
    auto* page = rig.show(MenuTab::pullAction);
    // Each case checks all four titles: the one equal to its section must be there and the others
    // must not. A case with an empty section matches none, so there all four must be absent. Whole
    // entries are compared, so "Open Website" does not pass for "Website".
    const QStringList sections{"Wallpaper: Dark & Light, above", "Coffee timer", "Website",
                               "App, file or folder"};
    for (const auto& c : cases) {
        rig.model.setActions(c.actions);
        // Lets work posted by the change, such as a new layout, finish before the page is read.
        QApplication::processEvents();
        SCOPED_TRACE(c.chosen.join(",").toStdString());
        EXPECT_EQ(chosenCards(page), c.chosen);
        const QStringList texts = shownTexts(page);
        for (const auto& section : sections)
            EXPECT_EQ(texts.contains(section), section == c.section) << section.toStdString();
        EXPECT_TRUE(texts.contains(c.permission)) << c.permission.toStdString();
        // No action needs a permission that the user grants, so the row links to no settings.
        EXPECT_FALSE(texts.contains("Settings"));
    }
}

TEST(PullActionPage, TheWallpaperLinkAndTheSwitchShowTheDarkAndLightOptions) {
    PageRig rig;
    rig.model.setActions({Action::darkLight});
    rig.model.whatsNewUnseen.set({"pullAction.darkLight"});
    auto* page = rig.show(MenuTab::pullAction);
    // While the sub-page is new, its arrow stands just past the end of the switch.
    auto* header = page->findChild<SegmentSwitch*>();
    std::vector<NewArrowMark*> arrows;
    // Marks that are hidden are passed over, and exactly one may remain. The count is asserted,
    // not just expected, because arrows[0] is read next.
    for (auto* mark : page->findChildren<NewArrowMark*>()) {
        if (shows(page, mark)) arrows.push_back(mark);
    }
    ASSERT_EQ(arrows.size(), 1u);
    // Left edge of the arrow less right edge of the switch, both in the page's coordinates. A
    // switch that ends at 300 and an arrow that starts at 304 give 4, within the 0 to 6 allowed.
    const int gap =
        arrows[0]->mapTo(page, QPoint()).x() - header->mapTo(page, QPoint(header->width(), 0)).x();
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 6);
    QAbstractButton* link = nullptr;
    // Searches by title alone; named() would look at the title just for a button whose accessible
    // name is empty.
    for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (button->text() == "Wallpaper: Dark & Light, above") link = button;
    }
    ASSERT_TRUE(link);
    link->click();
    QApplication::processEvents();
    EXPECT_TRUE(rig.model.pullActionShowsDarkLight()());
    EXPECT_TRUE(shows(page, rig.named<QAbstractButton>("Add a wallpaper for Light Mode")));
    EXPECT_FALSE(shows(page, link));
    // Dark & Light is the pull action here, so the note about when the options apply would be out
    // of place.
    EXPECT_FALSE(shownTexts(page).contains("These work when Pull action is Dark & Light."));
    rig.named<QAbstractButton>("Show the pull actions")->click();
    QApplication::processEvents();
    // The same pointer is asked again after going to the sub-page and back, so the page has to
    // hide its parts and show them again, not delete and rebuild them.
    EXPECT_TRUE(shows(page, link));
    // With another action the sub-page still works, and says when its options apply.
    rig.model.setActions({Action::music});
    rig.model.setPullActionShowsDarkLight(true);
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts(page).contains("These work when Pull action is Dark & Light."));
    // The scope switch writes its key at once.
    rig.named<QAbstractButton>("Wallpaper on all connected screens")->click();
    // Read from the store as well as from the model below, so a switch that changed the model
    // alone would fail.
    EXPECT_EQ(rig.defaults.boolValue(keys::WallpaperAllScreens), true);
    EXPECT_TRUE(rig.model.wallpaperAllScreens());
}

TEST(PullActionPage, ShortcutRowSaysWhatItWaitsFor) {
    PageRig rig;
    auto* page = rig.show(MenuTab::pullAction);
    auto* box = page->findChild<KeyBox*>();
    auto* clear = rig.named<QAbstractButton>("Clear the pull shortcut");
    ASSERT_TRUE(box && clear);
    EXPECT_EQ(box->text(), "Not set");
    EXPECT_EQ(box->accessibleName(), "Pull shortcut not set. Click to record one");
    // The button can be found although it is hidden, because named() does not look at visibility.
    // It must be disabled too, not merely out of sight.
    EXPECT_FALSE(shows(page, clear));
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(shownTexts(page).contains("Set a key to pull from anywhere."));

    box->click();
    QApplication::processEvents();
    EXPECT_TRUE(rig.model.recordingShortcut()());
    EXPECT_EQ(box->text(), "Type the keys…");
    EXPECT_EQ(box->state(), KeyBox::State::recording);
    EXPECT_TRUE(shownTexts(page).contains("Press keys with ⌘, ⌥, ⌃ or ⇧. Esc stops, Delete clears."));
    // A second click ends the recording with no key typed, and the box goes back to what it said
    // before. No events are processed after it, so the box has to change within the click itself.
    box->click();
    EXPECT_FALSE(rig.model.recordingShortcut()());
    EXPECT_EQ(box->text(), "Not set");
}

TEST(PullActionPage, WebsiteBoxTakesTypingAndNamesTheProblem) {
    PageRig rig;
    rig.model.setActions({Action::website});
    auto* page = rig.show(MenuTab::pullAction);
    auto* field = page->findChild<TextField*>();
    ASSERT_TRUE(field);
    // Finds the line that judges the address by the ways it can begin, so one helper serves the
    // empty, the usable and the refused address. Gives an empty string if no such line is on show.
    const auto line = [&] {
        for (const auto& text : shownTexts(page)) {
            if (text.startsWith("A pull opens") || text.startsWith("Add a") || text.startsWith("Use a"))
                return text;
        }
        return QString();
    };
    field->setFocus();
    // With all of it selected, one Backspace empties the box whatever it held at first.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(line(), "Add a website first");
    QTest::keyClicks(field, "  pelmlight.example/shop ");
    EXPECT_EQ(rig.model.websiteText()(), "  pelmlight.example/shop ");
    EXPECT_EQ(*rig.defaults.value(keys::WebsiteAddress)->text(), "pelmlight.example/shop");
    EXPECT_EQ(line(), "A pull opens https://pelmlight.example/shop");
    field->selectAll();
    // Typing over the selection replaces the usable address with one whose scheme is refused.
    QTest::keyClicks(field, "ftp://pelmlight.example");
    EXPECT_TRUE(line().startsWith("Use a web address like ")) << line().toStdString();
    // Undo brings the usable address back, through the model.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // A single undo has to take back the whole typed ftp address together with the selection it
    // replaced. The model is checked, not just the box, since an undo must reach it the way typing
    // does.
    EXPECT_EQ(rig.model.websiteText()(), "  pelmlight.example/shop ");
}

// An address of a megabyte, as a settings file may hold one, took seconds to lay out at each drawing.
TEST(PullActionPage, AnAddressTooLongForAPageSaysSoAndIsQuicklyDrawn) {
    PageRig rig;
    // The 26 characters of the start and 1,048,576 letters.
    const QString huge = "https://pelmlight.example/" + QString(1 << 20, 'a');
    rig.defaults.set(keys::WebsiteAddress, Value(huge));
    // The rig's constructor has already read the store, so a value written afterwards needs
    // another reload to reach the model.
    rig.model.reload();
    rig.model.setActions({Action::website});
    timespec before{};
    // Processor time of this thread, not time on the wall, so a busy machine or a wait does not
    // count against the half second.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    auto* page = rig.show(MenuTab::pullAction);
    // Draws the page into a pixmap here and now, so the drawing is sure to fall within the
    // measured time.
    page->grab();
    timespec after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    // The difference in nanoseconds may be negative, and the sum still comes out right: from 2.9 s
    // to 3.1 s it is 1 - 0.8 = 0.2.
    EXPECT_LT(double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9, 0.5);
    auto* field = page->findChild<TextField*>();
    ASSERT_TRUE(field);
    // One character over the limit is kept on purpose: cut to the limit exactly, the text would
    // pass for a usable address that nobody entered.
    EXPECT_EQ(field->text().size(), Settings::longestWebsiteAddress + 1);
    EXPECT_TRUE(shownTexts(page).contains("Use a web address of up to 8192 characters"));
    // Cut to fit the box, it is still too long: what is left of it is not opened.
    EXPECT_FALSE(Settings::websiteURL(field->text()));
    // The other side of the limit: an address of exactly the longest length is accepted.
    const QString longest = huge.left(Settings::longestWebsiteAddress);
    EXPECT_TRUE(Settings::websiteURL(longest));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    // Removing the one extra character brings the box down to the limit, and from then on the
    // address is stored and offered for opening.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(*rig.defaults.value(keys::WebsiteAddress)->text(), longest);
    EXPECT_TRUE(shownTexts(page).contains("A pull opens " + longest));
}

TEST(PullActionPage, OpenItemRowNamesTheItemOrWhatIsWrong) {
    PageRig rig;
    rig.model.setActions({Action::openItem});
    auto* page = rig.show(MenuTab::pullAction);
    EXPECT_TRUE(shownTexts(page).contains("Nothing chosen yet"));
    EXPECT_TRUE(shows(page, rig.named<QAbstractButton>("Choose an app, file or folder")));
    // The flag alone changes the line, though no name has been set: "Not found" takes the place of
    // "Nothing chosen yet".
    rig.model.openItemMissing.set(true);
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts(page).contains("Not found. Pick it again."));
    rig.model.openItemName.set(
        "A very long name of a folder somewhere deep in the home folder of the user.txt");
    QApplication::processEvents();
    // The accessible name carries the item's name in full, however short the box has to draw it.
    EXPECT_TRUE(
        shows(page, rig.named<QAbstractButton>(
                        "Change the app, file or folder, now A very long name of a folder somewhere deep "
                        "in the home folder of the user.txt")));
    // A name too long for the box keeps its beginning and its end.
    for (auto* text : page->findChildren<TextView*>()) {
        if (!text->text().startsWith("A very long")) continue;
        // fitted() gives the string as drawn at that width, while text() stays whole. With the
        // ellipsis, U+2026, between a kept start and a kept end, the file's extension can still be
        // read.
        const QString drawn = text->fitted(text->width()).text;
        EXPECT_TRUE(drawn.startsWith("A very") && drawn.endsWith(".txt") && drawn.contains(QChar(0x2026)))
            << drawn.toStdString();
    }
}

TEST(SoundBehaviourPage, SoundTilesAndOpacitySteps) {
    PageRig rig;
    auto* page = rig.show(MenuTab::soundBehaviour);
    rig.model.soundOn.set(false);
    QApplication::processEvents();
    // The page was built before the sound was switched off, so the tiles have to follow the model.
    // The list holds one caption, so neither of the sounds may look chosen at the same time.
    EXPECT_EQ(chosenCards(page), QStringList{"Sound off"});
    rig.model.soundOn.set(true);
    rig.model.flickerSound.set(Settings::FlickerSound::b);
    QApplication::processEvents();
    EXPECT_EQ(chosenCards(page), QStringList{"Sound B"});

    auto* slider = rig.named<PanelSlider>("Opacity");
    ASSERT_TRUE(slider);
    // Percent dragged to, and the fraction stored after going to the nearest step of five: 73
    // gives 75, 72 gives 70, the halfway 72.5 goes up to 75, and 30 stays. The slider counts in
    // hundredths of a percent, so 72.5 is set as 7250.
    for (auto [reported, stored] : {std::pair{73.0, 0.75}, {72.0, 0.70}, {72.5, 0.75}, {30.0, 0.30}}) {
        slider->setValue(int(std::lround(reported * 100)));
        EXPECT_NEAR(rig.model.opacity(), stored, 1e-9) << reported;
        // The slider itself must move to the step, or its knob and its spoken value would differ
        // from what is stored.
        EXPECT_NEAR(slider->number(), stored * 100, 1e-9);
        EXPECT_EQ(slider->valueText(), QString::number(std::lround(stored * 100)) + " percent");
    }
    // The rig shows a single page, so following the link shows in the model's tab and not in the
    // window.
    rig.named<QAbstractButton>("Go to Pull action, where Pull shortcut and Reverse are")->click();
    EXPECT_EQ(rig.model.menuTab(), MenuTab::pullAction);
}

TEST(LookFeelPage, SizeSliderCatchesThePresets) {
    PageRig rig;
    auto* page = rig.show(MenuTab::lookFeel);
    auto* slider = rig.named<PanelSlider>("Size");
    ASSERT_TRUE(slider);
    // A drag that ends near a preset lands on it: 52 goes to 50, 148 to 150 and 97.4 to 100, which
    // are 2, 2 and 2.6 away. 104 is 4 away from 100 and stays as it is.
    for (auto [dragged, shown] : {std::pair{52.0, 50.0}, {104.0, 104.0}, {148.0, 150.0}, {97.4, 100.0}}) {
        slider->setValue(int(std::lround(dragged * 100)));
        EXPECT_EQ(rig.model.sizePercent(), shown) << dragged;
    }
    auto* large = rig.named<QAbstractButton>("Size Large, 150 percent");
    ASSERT_TRUE(large);
    // Set on the model and not by a drag; the readout gives a whole number, so 99.6 has to read
    // 100%.
    rig.model.setSizePercent(99.6);
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts(page).contains("100%"));
    // Read straight after the click with no events processed, so both the model and the readout
    // must change at once.
    large->click();
    EXPECT_EQ(rig.model.sizePercent(), 150);
    EXPECT_TRUE(shownTexts(page).contains("150%"));
}

TEST(LookFeelPage, CordRowsFollowTheDesign) {
    PageRig rig;
    rig.model.setLookPart(SettingsModel::LookPart::cord);
    // With an id that belongs to no design, the rows that depend on a design's traits have nothing
    // to go by and stay hidden, which leaves the top cord's slider alone.
    rig.model.setCurrentDesignID("no such design");
    auto* page = rig.show(MenuTab::lookFeel);
    QStringList sliders;
    for (auto* slider : page->findChildren<PanelSlider*>()) {
        if (shows(page, slider)) sliders << slider->accessibleName();
    }
    EXPECT_EQ(sliders, QStringList{"Top cord"});

    // A copy with a name, so that begin() and end() below belong to the same list and the iterator
    // found stays valid.
    const auto designs = rig.model.designs();
    const auto withCord = std::find_if(designs.begin(), designs.end(), [](const auto& d) {
        // Picked by its traits and not by name: it needs a pull cord of its own, a length that can
        // be set and a choice of side, or some row checked below would rightly be missing.
        return d.hasSeparatePullCord && d.cordAdjustable && d.pullSideChoice;
    });
    ASSERT_NE(withCord, designs.end());
    rig.model.setCurrentDesignID(withCord->id);
    rig.model.refreshDesignOptions();
    QApplication::processEvents();
    auto* pullCord = rig.named<PanelSlider>("Pull cord");
    auto* cordSwitch = rig.named<KitToggle>("Show pull cord");
    ASSERT_TRUE(pullCord && cordSwitch);
    EXPECT_TRUE(shows(page, pullCord));
    // The expected number comes from the model, so the test does not depend on any design's
    // default length.
    EXPECT_EQ(pullCord->valueText(),
              "Pull cord " + QString::number(std::lround(rig.model.cordLength())) + " of 100");
    // Other cards on the page may be chosen too, so just the captions with Right or Left in them
    // are compared.
    EXPECT_EQ(chosenCards(page).filter(QRegularExpression("Right|Left")), QStringList{"Right"});
    // Hiding the cord takes its length and its side off the page together, since neither means
    // anything without it.
    rig.model.pullCordShown.set(false);
    QApplication::processEvents();
    EXPECT_FALSE(shows(page, pullCord));
    EXPECT_FALSE(shownTexts(page).contains("Pull side"));
}

TEST(DesignPage, TilesForTheChoosableDesignsAndThePlacementOfTheSlotMachine) {
    PageRig rig;
    auto* page = rig.show(MenuTab::design);
    QStringList tiles;
    for (auto* card : page->findChildren<ChoiceCard*>()) {
        if (shows(page, card)) tiles << card->caption();
    }
    QStringList visible;
    for (const auto& design : rig.model.visibleDesigns()) visible << design.name;
    // Compared as lists, so the tiles must also stand in the model's order, with none missing and
    // none twice.
    EXPECT_EQ(tiles, visible);
    // designs() holds the drafts as well, so this catches a draft that has found its way into
    // visibleDesigns(), which the comparison above would let through.
    for (const auto& design : rig.model.designs()) {
        if (design.isDraft) {
            EXPECT_FALSE(tiles.contains(design.name)) << design.name.toStdString();
        }
    }
    const auto designs = rig.model.visibleDesigns();
    const auto slot =
        std::find_if(designs.begin(), designs.end(), [](const auto& d) { return d.hasPlacement; });
    ASSERT_NE(slot, designs.end());
    // Looked up before the slot machine is chosen: the control exists all along, and the choice of
    // design shows or hides it.
    auto* dock = rig.named<QAbstractButton>("Slot machine shows on: bottom panel");
    ASSERT_TRUE(dock);
    EXPECT_FALSE(shows(page, dock));
    // Goes through the tile as a user would, and not through setCurrentDesignID, so the click's
    // path to the model is tested too.
    for (auto* card : page->findChildren<ChoiceCard*>()) {
        if (card->caption() == slot->name) card->click();
    }
    QApplication::processEvents();
    EXPECT_EQ(rig.model.currentDesignID()(), slot->id);
    EXPECT_EQ(chosenCards(page), QStringList{slot->name});
    EXPECT_TRUE(shows(page, dock));
    dock->click();
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts(page).contains(
        "It stands on the screen's bottom edge and steps up onto the bottom panel only when the bottom panel "
        "reaches it."));
}

TEST(DesignPage, TileNamesCarryTheFestival) {
    PageRig rig;
    auto* page = rig.show(MenuTab::design);
    for (auto* card : page->findChildren<ChoiceCard*>()) {
        EXPECT_TRUE(card->accessibleName().startsWith("Design: " + card->caption()))
            << card->accessibleName().toStdString();
        // With nothing to add after the design's name, no separator may be left over at the end,
        // where a screen reader would meet it.
        EXPECT_FALSE(card->accessibleName().endsWith(", "));
    }
}

TEST(HelpPage, ResetTitleAndWhatsNewAgain) {
    PageRig rig;
    // Moved away from its default first, so that the reset has something to put back.
    rig.model.alwaysStill.set(true);
    auto* page = rig.show(MenuTab::guide);
    auto* reset = page->findChild<PanelButton*>();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->text(), "Reset to default");
    reset->click();
    QApplication::processEvents();
    EXPECT_EQ(reset->text(), "Back to default");
    EXPECT_FALSE(rig.model.alwaysStill());
    // The model was checked above; this checks that the box on the page follows it. The title is
    // matched by its start, as more text may come after it.
    for (auto* box : page->findChildren<KitToggle*>()) {
        if (box->text().startsWith("Always still")) {
            EXPECT_FALSE(box->isChecked());
        }
    }
    rig.named<QAbstractButton>("Show what's new again")->click();
    EXPECT_EQ(rig.defaults.integerValue(keys::WhatsNewOpens), 1);
}

TEST(HelpPage, OnlyAWebAddressWithAHostOpens) {
    EXPECT_TRUE(pages::isOpenableWebAddress(QUrl("https://brindle.example/?utm_source=pelm")));
    // QUrl puts the scheme in lower case as it parses, so capitals make no difference.
    EXPECT_TRUE(pages::isOpenableWebAddress(QUrl("HTTP://brindle.example")));
    EXPECT_FALSE(pages::isOpenableWebAddress(QUrl("file:///etc/passwd")));
    // The scheme alone is not enough: the three slashes leave the host empty.
    EXPECT_FALSE(pages::isOpenableWebAddress(QUrl("https:///nohost")));
    // Without a scheme, QUrl reads the whole text as a relative path, with neither a scheme nor a
    // host.
    EXPECT_FALSE(pages::isOpenableWebAddress(QUrl("brindle.example")));
}

TEST(HelpPage, UpdatesRowFollowsACheckTheUserStarted) {
    // The clock and its scope are declared ahead of the rig, so they are built before it and
    // destroyed after it, and the rig's parts live wholly within this clock's time.
    ManualClock clock;
    ScopedClock scoped(clock);
    PageRig rig;
    PlayedUpdates played(rig);
    auto* fake = played.fake;
    auto* page = rig.show(MenuTab::guide);
    auto* check = rig.named<QAbstractButton>("Check for updates");
    ASSERT_TRUE(check && fake);
    const QStringList statuses{"Checking…", "You're up to date", Updates::failureMessage};
    // The first of the three messages that is on show, or an empty string when the row shows none
    // of them.
    auto status = [&] {
        const auto texts = shownTexts(page);
        for (const auto& text : statuses) {
            if (texts.contains(text)) return text;
        }
        return QString();
    };
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(shownTexts(page).contains("This build does not update itself"));
    check->click();
    QApplication::processEvents();
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(status(), "Checking…");
    // Plays the updater's answer. The empty function stands where the driver expects a reply
    // callback.
    fake->driver->noUpdateFound({}, [] {});
    QApplication::processEvents();
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(status(), "You're up to date");
    check->click();
    fake->driver->updaterError("no connection", [] {});
    QApplication::processEvents();
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(status(), Updates::failureMessage);
    // Reported without a click. A download is neither a check, nor a good result, nor a failure,
    // so all three messages go, and the button stays disabled while it runs.
    fake->driver->downloadStarted([] {});
    QApplication::processEvents();
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(status(), "");

    // Without a light the pull log cannot be written, and the row says so.
    rig.named<QAbstractButton>("Save a pull log")->click();
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts(page).contains("Could not write to the Desktop or the home folder"));
}

TEST(HelpPage, AFailedCheckIsTheOneTextOfItsRowThatIsCut) {
    // The smallest and the largest scale that page_fit_test.cpp uses, and one between them that
    // does not give round sizes.
    for (double scale : {0.8, 0.975, 1.15}) {
        SCOPED_TRACE(scale);
        PageRig rig;
        PlayedUpdates played(rig);
        auto* page = rig.show(MenuTab::guide, scale);
        rig.named<QAbstractButton>("Check for updates")->click();
        played.fake->driver->updaterError("no connection", [] {});
        QApplication::processEvents();
        TextView *version = nullptr, *status = nullptr;
        for (auto* text : page->findChildren<TextView*>()) {
            if (text->text().startsWith("Version ")) version = text;
            if (text->text() == Updates::failureMessage) status = text;
        }
        auto* check = rig.named<QAbstractButton>("Check for updates");
        auto* checkbox = rig.named<QAbstractButton>("Turn off automatic checks");
        ASSERT_TRUE(version && shows(page, status) && check && checkbox);
        // What is drawn at this width equals the whole text, so the version is not shortened to
        // make room for the message.
        EXPECT_EQ(version->fitted(version->width()).text.toStdString(), version->text().toStdString());
        EXPECT_GE(check->width(), check->sizeHint().width());
        EXPECT_GE(checkbox->width(), checkbox->sizeHint().width());
        // The message gives way, on its one line, and stays clear of the checkbox.
        EXPECT_EQ(status->height(), status->sizeHint().height());
        // Right edge of the message against left edge of the checkbox, both in the page's
        // coordinates; they may touch but not overlap.
        EXPECT_LE(status->mapTo(page, QPoint(status->width(), 0)).x(), checkbox->mapTo(page, QPoint()).x());
    }
}

TEST(HelpPage, ABuildWithoutAFeedOrAKeySaysItDoesNotUpdateItself) {
    struct Unstartable : ScriptedUpdater {
        // An answer with a text in it gives the reason the updater cannot start, and the page has
        // to show the plain sentence instead of its buttons.
        std::optional<QString> start() override { return QStringLiteral("this build names no update feed"); }
    };
    PageRig rig;
    // Built by hand, because PlayedUpdates makes a plain ScriptedUpdater, and this test needs no
    // way to call the driver.
    Updates updates(rig.defaults, {},
                    [](UpdaterDriver&, QStringList) { return std::make_unique<Unstartable>(); });
    updates.start();
    rig.shownUpdates = &updates;
    auto* page = rig.show(MenuTab::guide);
    EXPECT_TRUE(shownTexts(page).contains("This build does not update itself"));
    // shows() is false for null as well, so this holds whether the page hides the control or
    // leaves it out altogether.
    EXPECT_FALSE(shows(page, rig.named<QAbstractButton>("Check for updates")));
    EXPECT_FALSE(shows(page, rig.named<QAbstractButton>("Turn off automatic checks")));
}

TEST(DesignPage, InDarkTheFairyLightsWireStandsOutFromItsTile) {
    // Relative luminance, as contrast is measured.
    auto luminance = [](QColor c) {
        // Undoes the sRGB curve, so that the channels can be added as light: a channel at half its
        // range, 0.5, counts for about 0.21. The weights in the next line add up to 1, so white
        // comes to 1 and black to 0.
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // A guard object, because a failed ASSERT leaves the test early. The mode is shared by the
    // whole process, and without the destructor later tests would run in dark. It stands before
    // the rig, so the page is built in dark from the start.
    struct InDark {
        InDark() { AppearanceMode::shared().setFixed(true); }
        ~InDark() { AppearanceMode::shared().setFixed(std::nullopt); }
    } dark;
    PageRig rig;
    // The wire is part of the tile's picture, so the thumbnails have to be loaded before there are
    // any pixels to measure.
    rig.model.loadThumbnails();
    auto* page = rig.show(MenuTab::design);
    ChoiceCard* tile = nullptr;
    for (auto* card : page->findChildren<ChoiceCard*>()) {
        if (card->caption() == "Fairy lights") tile = card;
    }
    ASSERT_TRUE(tile);
    // Two pixels a point: the image has twice the tile's size, and the device pixel ratio lets the
    // tile draw in its own points.
    QImage shot(tile->size() * 2, QImage::Format_RGB32);
    shot.setDevicePixelRatio(2);
    shot.fill(QColor(40, 40, 43));
    // Without DrawWindowBackground, the fill above stays as the backing wherever the tile is
    // see-through.
    tile->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // Each pixel of the wire (darker than the card) in the picture's part of the tile, against the
    // lightest pixel within a point of it.
    const double card = luminance(shot.pixelColor(12, shot.height() / 2));
    std::vector<double> ratios;
    // Leaves out the tile's edges and the caption below: in a shot 200 pixels high, rows 10 to 139
    // are read. The margins also keep the neighbours read below inside the image.
    for (int y = shot.height() / 20; y < shot.height() * 7 / 10; ++y) {
        for (int x = shot.width() / 10; x < shot.width() * 9 / 10; ++x) {
            const double wire = luminance(shot.pixelColor(x, y));
            // A pixel counts as wire when it is more than a tenth darker than the card; all others
            // are passed over.
            if (wire > card * 0.9) continue;
            double around = 0;
            // Two pixels each way are one point at this ratio, so a block of five by five is
            // searched for the lightest.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    around = std::max(around, luminance(shot.pixelColor(x + dx, y + dy)));
            // The usual contrast ratio: 1 for equal colours, 21 for white against black.
            ratios.push_back((around + 0.05) / (wire + 0.05));
        }
    }
    // Too few pixels would mean that the wire was not found, and a median of them would say
    // little; with none at all, the lookup below would read past the end.
    ASSERT_GT(ratios.size(), 40u);
    // Puts the median in the middle without sorting the rest. The median is used so that a few
    // pixels with very high or very low contrast do not decide the result.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    // The dark green wire on the dark card alone comes to about 1.3.
    EXPECT_GE(ratios[ratios.size() / 2], 2.0) << ratios.size() << " pixels of the wire";
}
