// A settings page in a window of its own on the real desktop, driven with real pointer and key events:
// typing, cutting, pasting and undo in the website box reach the model, a click chooses a tile, and the
// keyboard alone moves to a tile and presses it, with its ring showing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>

#include "desktop_tools.h"
#include "panel_model_rig.h"
#include "settings_panel/pages/pages.h"
#include "settings_panel/settings_model.h"
#include "ui/choice_card.h"
#include "ui/fonts.h"
#include "ui/kit_container.h"
#include "ui/rings.h"
#include "ui/symbols.h"
#include "ui/text_field.h"

using namespace pelm;
using desktop::run;
using desktop::waitUntil;

namespace {

// Builds one settings page in a real top-level window, so that xdotool's events come to it through
// the display and the tests can read the result from the same model the page is bound to. The
// constructor leaves the window shown and, if the wait succeeds, active; click() and keys() then
// send input, and the tests poll the model because that input arrives some time after xdotool was
// started. The kit is declared before the window, so the window and the page inside it are
// destroyed while the kit and the model still exist.
struct ShownPage : PanelModelRig {
    KitContext kit{model.shownScale, model.keyboardUsed};
    QWidget window;
    KitContainer* page = nullptr;

    explicit ShownPage(MenuTab tab) {
        registerSpaceGroteskFont(bundle);
        useSymbolsOf(bundle);
        model.reload();
        window.setWindowTitle(QStringLiteral("Pelmlight page test"));
        page = layout::build(pages::page(tab, {model, updates}), kit, &window);
        RingLayer::install(&window, kit);
        // The same keyboardUsed that the kit was given: a key press noted here is what the page's
        // widgets and the second test read.
        watchKeyboardUse(&window, model.keyboardUsed);
        const QSize size(int(pages::pageWidth), 340);
        window.resize(size);
        page->resize(size);
        window.move(100, 100);
        window.show();
        window.activateWindow();
        // xdotool sends keys to whichever window has the focus, so typing has to wait until this
        // one is active.
        waitUntil([this] { return window.isActiveWindow(); });
    }
    void click(QWidget* widget) {
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        desktop::movePointer(centre.x(), centre.y());
        run("xdotool", {"click", "1"});
    }
};

// Presses the named keys in order, 30 ms apart; a name may be a chord, such as ctrl+a.
void keys(const QStringList& names) {
    run("xdotool", QStringList{"key", "--delay", "30"} + names);
}

}  // namespace

TEST(SettingsPage, TheWebsiteBoxTakesTypingCutPasteAndUndo) {
    ShownPage shown(MenuTab::pullAction);
    // The box is looked for only once the website action is chosen and the page has handled that
    // change, as the test needs it visible.
    shown.model.setActions({Settings::Action::website});
    QApplication::processEvents();
    auto* field = shown.page->findChild<TextField*>();
    ASSERT_TRUE(field && field->isVisible());
    shown.click(field);
    ASSERT_TRUE(waitUntil([field] { return field->hasFocus(); }));
    // Empties the box whatever it held, so the text compared below is only what was typed.
    keys({"ctrl+a", "BackSpace"});
    ASSERT_TRUE(waitUntil([&] { return shown.model.websiteText()().isEmpty(); }));
    run("xdotool", {"type", "--delay", "20", "pelmlight.example/a"});
    EXPECT_TRUE(waitUntil([&] { return shown.model.websiteText()() == "pelmlight.example/a"; }))
        << shown.model.websiteText()().toStdString();
    // The cut also puts the address on the clipboard, where the paste below takes it from.
    keys({"ctrl+a", "ctrl+x"});
    EXPECT_TRUE(waitUntil([&] { return shown.model.websiteText()().isEmpty(); }));
    EXPECT_EQ(shown.model.websiteProblem(), "Add a website first");
    keys({"ctrl+v"});
    EXPECT_TRUE(waitUntil([&] { return shown.model.websiteText()() == "pelmlight.example/a"; }));
    // One undo takes back the paste alone: the box returns to the empty text the cut left, not to
    // the address typed before it.
    keys({"ctrl+z"});
    EXPECT_TRUE(waitUntil([&] { return shown.model.websiteText()().isEmpty(); }));
    desktop::keep(desktop::screenshot(), "settings-page-website");
}

TEST(SettingsPage, APointerChoosesATileAndTheKeyboardAloneChoosesAnother) {
    ShownPage shown(MenuTab::pullAction);
    // Starts from another action than Coffee, so the click has to replace darkLight: the set
    // expected afterwards holds coffee alone.
    shown.model.setActions({Settings::Action::darkLight});
    QApplication::processEvents();
    ChoiceCard* coffee = nullptr;
    for (auto* card : shown.page->findChildren<ChoiceCard*>()) {
        if (card->caption() == "Coffee") coffee = card;
    }
    ASSERT_TRUE(coffee);
    shown.click(coffee);
    EXPECT_TRUE(
        waitUntil([&] { return shown.model.actions()() == Settings::Actions{Settings::Action::coffee}; }));
    // A click must not count as keyboard use; the Tab presses below are what turn it on.
    EXPECT_FALSE(shown.model.keyboardUsed());

    // Tab goes through the page's controls to the first tile; Space presses it.
    keys({"Tab"});
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr; }));
    // At most 20 more Tabs, and none if the first already reached a tile. With no tile in reach
    // the loop ends and the assertion below fails, rather than the test hanging.
    for (int i = 0; i < 20 && !qobject_cast<ChoiceCard*>(QApplication::focusWidget()); ++i) keys({"Tab"});
    auto* focused = qobject_cast<ChoiceCard*>(QApplication::focusWidget());
    ASSERT_TRUE(focused);
    EXPECT_TRUE(shown.model.keyboardUsed());
    auto* rings = RingLayer::of(focused);
    ASSERT_TRUE(rings);
    EXPECT_FALSE(rings->visibleRings().empty());
    // Read before the press, to name the tile if the check fails.
    const QString pressed = focused->caption();
    keys({"space"});
    EXPECT_TRUE(waitUntil([&] { return focused->isChosen(); })) << pressed.toStdString();
    desktop::keep(desktop::screenshot(), "settings-page-keyboard");
}
