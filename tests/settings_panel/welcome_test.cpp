/*
 * Checks the welcome window from outside: where it is placed, which choice it reports, how keys
 * and hover move between its cards, what it tells screen readers and how its rendered pictures
 * look. WelcomeRig shows a real controller and gathers its reports and guide openings, and the
 * tests then send Qt events to the cards or click them. A welcome reports once, through a pick or
 * a dismissal, and whatever comes after that is ignored. Keyboard use has a state of its own,
 * since the first key only makes the focus visible.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "platform/bundle.h"
#include "settings_panel/settings_panel.h"
#include "settings_panel/welcome_controller.h"
#include "settings_panel/welcome_view.h"
#include "ui/fonts.h"
#include "ui/symbols.h"

namespace pelm {
namespace {

using Dismissal = WelcomeController::Dismissal;

// sendEvent delivers before it returns and does not take the event over, so an event on the stack
// is fine and its effects can be checked straight away.
void press(QWidget& target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// The fonts and symbols the window is drawn with.
void useTheBundle() {
    const Bundle bundle(PELM_BUNDLE_DIR);
    registerSpaceGroteskFont(bundle);
    useSymbolsOf(bundle);
}

// A welcome that is up, with every report it makes.
struct WelcomeRig {
    // The callbacks hold this, so a rig has to stay where it was built. Events already queued by
    // showing the window are handled before the constructor returns, so tests start with a settled
    // window.
    explicit WelcomeRig(std::optional<WelcomeChoice> current = std::nullopt,
                        Dismissal dismissal = Dismissal::reportsCurrent) {
        useTheBundle();
        controller.show(
            current, [this] { ++guides; }, dismissal,
            [this](std::optional<WelcomeChoice> choice) { reports.push_back(choice); });
        QApplication::processEvents();
    }
    WelcomeView& view() { return *controller.view(); }
    // A key on the card that has the keyboard, as the window would send it.
    void key(int code) {
        // With no focused card the key goes to the view itself.
        const auto focused = view().focused();
        press(focused ? static_cast<QWidget&>(view().card(*focused)) : view(), code);
    }

    WelcomeController controller;
    std::vector<std::optional<WelcomeChoice>> reports;
    int guides = 0;
};

TEST(WelcomeWindow, IsCentredOnTheFirstScreenAndKeepsClearOfItsEdges) {
    // The frame is 820 by 440, centred, and shrinks to leave 20 at the left and right and 40 at
    // the top and bottom. On 1440 by 900, x is (1440 - 820) / 2 = 310 and y is (900 - 440) / 2 =
    // 230. On 800 by 600 the width becomes 800 - 40 = 760, and on a height of 500 it is 500 - 80 =
    // 420. On 1441 by 901 the halves 310.5 and 230.5 become 311 and 231. With no screen the result
    // is that of a 1280 by 800 one.
    const struct {
        std::optional<Rect> screen;
        Rect expected;
    } cases[] = {
        {Rect::of(0, 0, 1440, 900), Rect::of(310, 230, 820, 440)},
        {Rect::of(0, 0, 800, 600), Rect::of(20, 80, 760, 440)},
        {Rect::of(0, 0, 1024, 500), Rect::of(102, 40, 820, 420)},
        // A half point from centring goes away from zero.
        {Rect::of(0, 0, 1441, 901), Rect::of(311, 231, 820, 440)},
        {std::nullopt, Rect::of(230, 180, 820, 440)},
    };
    for (const auto& c : cases) EXPECT_EQ(WelcomeController::frameOn(c.screen), c.expected);
}

TEST(WelcomeWindow, ADismissalReportsTheCurrentChoiceOrNothingWhenTheSavedActionsMustStay) {
    // With no current choice a dismissal reports darkLight, unless the saved actions must stay. In
    // that case a report is still made, but it carries no choice.
    const struct {
        std::optional<WelcomeChoice> current;
        Dismissal dismissal;
        std::optional<WelcomeChoice> reported;
    } cases[] = {
        {std::nullopt, Dismissal::reportsCurrent, WelcomeChoice::darkLight},
        {WelcomeChoice::coffee, Dismissal::reportsCurrent, WelcomeChoice::coffee},
        {WelcomeChoice::fidget, Dismissal::reportsCurrent, WelcomeChoice::fidget},
        {std::nullopt, Dismissal::keepsSaved, std::nullopt},
    };
    for (const auto& c : cases) {
        WelcomeRig rig(c.current, c.dismissal);
        // Escape works as the very first key; it is not used up by revealing the focus as the
        // arrows, Space and Return are.
        rig.key(Qt::Key_Escape);
        rig.controller.finish(WelcomeChoice::music);  // a later Escape or pick
        // An ASSERT, because front() on an empty vector is undefined.
        ASSERT_EQ(rig.reports.size(), 1u);
        EXPECT_EQ(rig.reports.front(), c.reported);
        EXPECT_FALSE(rig.controller.panel().isVisible());
    }
}

TEST(WelcomeWindow, AClickPicksACardAtOnceAndOnlyTheFirstReportCounts) {
    WelcomeRig rig(WelcomeChoice::darkLight);
    // A click needs no reveal first. It reports coffee, and the click on music and the Escape
    // after it add nothing, not even the current darkLight.
    rig.view().card(WelcomeChoice::coffee).click();
    rig.view().card(WelcomeChoice::music).click();
    rig.key(Qt::Key_Escape);
    EXPECT_EQ(rig.reports, (std::vector<std::optional<WelcomeChoice>>{WelcomeChoice::coffee}));
}

TEST(WelcomeWindow, TheFirstKeyOnlyRevealsTheFocusedCardThenTheArrowsWrapAndReturnPicks) {
    // The cards run darkLight, music, fidget, coffee and wrap at both ends. The first key is spent
    // on the reveal, so five Rights make four moves and come back to darkLight, and Return then
    // Left makes one move, from darkLight round to coffee.
    const struct {
        std::vector<int> keys;
        WelcomeChoice focused;
    } cases[] = {
        {{Qt::Key_Right}, WelcomeChoice::darkLight},
        {{Qt::Key_Left}, WelcomeChoice::darkLight},
        {{Qt::Key_Space}, WelcomeChoice::darkLight},
        {{Qt::Key_Right, Qt::Key_Right}, WelcomeChoice::music},
        {{Qt::Key_Return, Qt::Key_Left}, WelcomeChoice::coffee},
        {{Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}, WelcomeChoice::darkLight},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
         WelcomeChoice::darkLight},
    };
    for (const auto& c : cases) {
        WelcomeRig rig;
        EXPECT_EQ(rig.view().focused(), WelcomeChoice::darkLight);
        // The card has the focus from the start but does not look active until a key has been
        // used.
        EXPECT_FALSE(rig.view().card(WelcomeChoice::darkLight).isActive());
        for (const int key : c.keys) rig.key(key);
        EXPECT_TRUE(rig.view().keyboardUsed());
        EXPECT_EQ(rig.view().focused(), c.focused);
        EXPECT_TRUE(rig.view().card(c.focused).isActive());
        // Holds even for the case that starts with Return: as a first key it only reveals.
        EXPECT_TRUE(rig.reports.empty());
        rig.key(Qt::Key_Return);
        EXPECT_EQ(rig.reports, (std::vector<std::optional<WelcomeChoice>>{c.focused}));
    }
}

TEST(WelcomeWindow, HoverPassesStraightToTheNeighbourAndAStaleLeaveChangesNothing) {
    WelcomeRig rig;
    WelcomeView& view = rig.view();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view.card(WelcomeChoice::music), &enter);
    // The neighbour is entered before the first card is left, the order in which a stale leave can
    // arrive. A leave may clear the hover only if it comes from the card that is hovered now;
    // otherwise the late leave of music would switch fidget off.
    QApplication::sendEvent(&view.card(WelcomeChoice::fidget), &enter);
    QApplication::sendEvent(&view.card(WelcomeChoice::music), &leave);
    EXPECT_EQ(view.hovered(), WelcomeChoice::fidget);
    EXPECT_TRUE(view.card(WelcomeChoice::fidget).isActive());
    EXPECT_FALSE(view.card(WelcomeChoice::music).isActive());
    QApplication::sendEvent(&view.card(WelcomeChoice::fidget), &leave);
    EXPECT_EQ(view.hovered(), std::nullopt);
}

TEST(WelcomeWindow, HowToUseOpensTheGuideAndLeavesTheWindowUp) {
    WelcomeRig rig;
    static_cast<QAbstractButton&>(rig.view().guideLink()).click();
    EXPECT_EQ(rig.guides, 1);
    // Opening the guide is not a choice, so it must not use up the single report.
    EXPECT_TRUE(rig.reports.empty());
    EXPECT_TRUE(rig.controller.panel().isVisible());
}

TEST(WelcomeWindow, CardsSayWhatTheyDoToScreenReaders) {
    WelcomeRig rig;
    for (const WelcomeChoice choice : allWelcomeChoices) {
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(&rig.view().card(choice));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->role(), QAccessible::Button);
        EXPECT_EQ(card->text(QAccessible::Name), welcomeChoiceTitle(choice));
        EXPECT_EQ(card->text(QAccessible::Description), welcomeChoiceHint(choice));
    }
    // The title is the window's heading.
    bool heading = false;
    // The heading is looked for by its accessible role among all child widgets, so the test does
    // not depend on which widget draws the title.
    for (QWidget* child : rig.view().findChildren<QWidget*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child);
        if (a && a->role() == QAccessible::Heading) heading = a->text(QAccessible::Name) == "Pelmlight";
    }
    EXPECT_TRUE(heading);
    QAccessibleInterface* guide = QAccessible::queryAccessibleInterface(&rig.view().guideLink());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->text(QAccessible::Name), QStringLiteral("How to use"));
    EXPECT_EQ(guide->text(QAccessible::Description), QStringLiteral("Opens the short guide"));
    EXPECT_EQ(rig.controller.panel().accessibleName(), QStringLiteral("Welcome to Pelmlight"));
    // 3 is the last raw value with a choice; 4 and -1, just outside the range, give nothing
    // instead of being forced into it.
    EXPECT_EQ(welcomeChoiceFromRaw(3), WelcomeChoice::coffee);
    EXPECT_EQ(welcomeChoiceFromRaw(4), std::nullopt);
    EXPECT_EQ(welcomeChoiceFromRaw(-1), std::nullopt);
}

TEST(WelcomeWindow, PicturesOfTheWindowAndTheIconsAreDrawnInBothModes) {
    useTheBundle();
    QTemporaryDir folder;
    // Neither round nor round/20 exists yet, so the rendering has to make both levels itself.
    const QString inner = folder.filePath(QStringLiteral("round/20"));
    WelcomeView::renderRound20(inner);
    for (const char* mode : {"light", "dark"}) {
        const QImage window(QDir(inner).filePath(QStringLiteral("welcome-four-choices-%1.png").arg(mode)));
        // The window's 820 by 440 at two pixels to the point. The size is asserted first, so that
        // the corner pixel read next exists.
        ASSERT_EQ(window.size(), QSize(1640, 880)) << mode;
        // The backing's grey in a corner.
        const int backing = qGray(window.pixel(6, 6));
        // Allows 33 to 39 in dark mode and 239 to 245 in light mode, so small differences in
        // drawing pass but the wrong mode cannot.
        EXPECT_NEAR(backing, std::strcmp(mode, "dark") == 0 ? 36 : 242, 3);
        const QImage icons(
            QDir(inner).filePath(QStringLiteral("coffee-icon-with-the-others-%1.png").arg(mode)));
        EXPECT_FALSE(icons.isNull()) << mode;
    }
    // A folder that cannot be made leaves the pictures out, quietly.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    // A plain file stands where a folder is needed, so file/below cannot be created whatever the
    // permissions are.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WelcomeView::renderRound20(folder.filePath(QStringLiteral("file/below")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("file/below/welcome-four-choices-light.png"))));
}

}  // namespace
}  // namespace pelm
