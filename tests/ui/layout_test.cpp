/*
 * Checks where built pieces land on the screen, in whole pixels, and how they move when a value or
 * the scale changes. Most of the tests go the same way: a KitWindow gives the context, build makes
 * the tree under its window, root gets a size, and show() puts up the ring layer and the window.
 * Show comes after build so that the ring layer lies above the pieces, and before RingLayer::of,
 * which looks up the layer it installed. Published values are declared before the pieces that read
 * them by reference.
 */
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "kit_fixture.h"
#include "ui/choice_card.h"
#include "ui/rings.h"
#include "ui/text_view.h"
#include "ui/toggles.h"

using namespace pelm;
using namespace pelm::layout;

namespace {

// The widget's rectangle in root's coordinates, however deep it is nested. QRect's right() and
// bottom() are the last pixel inside, one less than left plus width or top plus height, which the
// expected numbers below allow for.
QRect placed(QWidget* widget, QWidget* root) {
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

}  // namespace

TEST(Layout, SpacingAndFixedSizesArePointsAtTheKitsScale) {
    KitWindow w;
    auto* root = build(Column{spacing(12), Space{10}, Button("One", [] {}), Button("Two", [] {})}, w.kit,
                       w.window.get());
    // The fixture's window has no layout of its own, so nothing else would give root a size.
    root->resize(200, 200);
    w.show();
    const auto buttons = root->findChildren<PanelButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // A fixed space stands for itself: no spacing is added beside it.
    EXPECT_EQ(placed(buttons[0], root).top(), 10);
    // 10 of space, 24 of the first button and 12 of spacing make 46.
    EXPECT_EQ(placed(buttons[1], root).top(), 10 + 24 + 12);

    w.scale.set(1.15);
    QApplication::processEvents();
    // Places the pieces now, rather than whenever the pending layout request is handled, so that
    // the geometry can be read on the next lines.
    root->layout()->activate();
    EXPECT_EQ(buttons[0]->height(), 28);  // 24 points
    EXPECT_EQ(placed(buttons[0], root).top(), 12);
    // Each length is rounded by itself: 10 points become 11.5 and so 12, 24 become 27.6 and so 28,
    // 12 become 13.8 and so 14, in all 54. Rounding the sum, 52.9, would give 53.
    EXPECT_EQ(placed(buttons[1], root).top(), 12 + 28 + 14);
}

TEST(Layout, ARowCentresItsPiecesAndAStretchPushesTheRestToTheEnd) {
    KitWindow w;
    auto* root = build(
        Row{spacing(8), Label("Click mode"), Stretch{}, Toggle(false, [](bool) {}).height(20)}.height(28),
        w.kit, w.window.get());
    root->resize(300, 28);
    w.show();
    auto* text = root->findChild<TextView*>();
    auto* toggle = root->findChild<KitToggle*>();
    EXPECT_EQ(placed(text, root).left(), 0);
    EXPECT_EQ(placed(toggle, root).right(), 299);
    // A toggle 20 high in a row of 28 starts at 4 and ends at pixel 23; the centre in whole
    // numbers is 13.
    EXPECT_EQ(placed(toggle, root).center().y(), 28 / 2 - 1);
    // The text's height depends on the font, and an odd height can't be centred exactly, hence one
    // pixel of play.
    EXPECT_LE(std::abs(placed(text, root).center().y() - 13), 1);
}

TEST(Layout, AGridPutsItsPiecesInEqualColumnsRowByRow) {
    KitWindow w;
    Published<int> chosen(0);
    std::vector<int> values{0, 1, 2, 3, 4, 5};
    auto* root = build(Grid{4,
                            {forEach(values,
                                     [&](int v) {
                                         return Card(QString::number(v), CardIcon::symbol(Symbol::sun, 13),
                                                     computed([&, v] { return chosen() == v; }, chosen),
                                                     [&, v] { chosen.set(v); });
                                     })}},
                       w.kit, w.window.get());
    // Four columns of 100 with three gaps of 10 make 430, which leaves no remainder to share out.
    root->resize(4 * 100 + 3 * 10, 200);
    w.show();
    const auto cards = root->findChildren<ChoiceCard*>();
    ASSERT_EQ(cards.size(), 6);
    for (auto* card : cards) EXPECT_EQ(card->width(), 100);
    // The fourth card starts after three columns and three gaps, 3 * 110 = 330; the fifth wraps to
    // the second row.
    EXPECT_EQ(placed(cards[3], root).left(), 330);
    EXPECT_EQ(placed(cards[4], root).left(), 0);
    EXPECT_EQ(placed(cards[4], root).top(), 66 + 10);
}

TEST(Layout, ShownPiecesComeAndGoWithTheirValueAndTakeNoRoomWhileHidden) {
    KitWindow w;
    Published<bool> coffee(false);
    auto* root =
        build(Column{spacing(6), Label("Always"), Label("Coffee timer").shown(coffee), Label("Last")}, w.kit,
              w.window.get());
    w.show();
    const auto texts = root->findChildren<TextView*>();
    ASSERT_EQ(texts.size(), 3);
    // The height with two labels and the single gap between them, taken as the base for the
    // comparison below.
    const int shortHeight = root->sizeHint().height();
    // isHidden tells the piece's own state, whatever its parents do. findChildren returns hidden
    // widgets too, so the index of the middle label stays 1.
    EXPECT_TRUE(texts[1]->isHidden());
    coffee.set(true);
    EXPECT_FALSE(texts[1]->isHidden());
    // The label brings its own height and one more gap of 6. If a hidden piece kept its gap, the
    // difference would be the label alone.
    EXPECT_EQ(root->sizeHint().height(), shortHeight + texts[1]->sizeHint().height() + 6);
}

TEST(Layout, ARebuiltPartFollowsItsSourcesAndKeepsTheTabOrderOfTheScreen) {
    KitWindow w;
    Published<std::vector<QString>> designs(std::vector<QString>{"Edison", "Lantern"});
    auto* root = build(Column{Button("Before", [] {}),
                              Rebuild({&designs},
                                      [&] {
                                          return Row{forEach(designs(), [](const QString& name) {
                                              return Button(name, [] {});
                                          })};
                                      }),
                              Button("After", [] {})},
                       w.kit, w.window.get());
    w.show();
    // Reads the buttons in the order of the widget tree, which says nothing yet about the Tab
    // order; that is tested apart below.
    auto titles = [&] {
        QStringList list;
        for (auto* b : root->findChildren<PanelButton*>()) {
            if (!b->isHidden()) list << b->text();
        }
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{"Before", "Edison", "Lantern", "After"}));
    designs.set({"Edison", "Lantern", "Slot machine"});
    // Widgets given to deleteLater stay in the tree until this event is delivered, and no event
    // loop runs here to do it. Without this line, replaced buttons could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(titles(), (QStringList{"Before", "Edison", "Lantern", "Slot machine", "After"}));

    QStringList order;
    QWidget* first = root->findChildren<PanelButton*>().first();
    first->setFocus(Qt::TabFocusReason);
    // Each round notes the focused button and then moves on, so five rounds read five titles. Qt
    // puts new widgets at the end of the window's focus chain: unless the rebuilt part is moved
    // into place, its buttons would come after "After".
    for (int i = 0; i < 5; ++i) {
        order << static_cast<QAbstractButton*>(QApplication::focusWidget())->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"Before", "Edison", "Lantern", "Slot machine", "After"}));
}

TEST(Layout, ATourRingFollowsItsValue) {
    KitWindow w;
    Published<int> step(0);
    auto* root =
        build(Column{padding(10),
                     Button("Pull shortcut", [] {}).tourRing(computed([&] { return step() == 2; }, step), 6)},
              w.kit, w.window.get());
    root->resize(300, 100);
    w.show();
    auto* layer = RingLayer::of(root);
    EXPECT_TRUE(layer->visibleRings().empty());
    step.set(2);
    const auto rings = layer->visibleRings();
    ASSERT_EQ(rings.size(), 1u);
    // The ring lies 3 outside the button, so the corner radius 6 becomes 9, and the button's
    // corner at 10, the padding, becomes 7.
    EXPECT_DOUBLE_EQ(rings[0].radius, 9);
    EXPECT_DOUBLE_EQ(rings[0].opacity, 1);
    EXPECT_EQ(rings[0].rect.topLeft(), QPointF(7, 7));
}

// A long list in a short page: the list scrolls in the room it is given and takes no more than it fills;
// the keyboard's way through it brings each card in sight, and a ring shows whole while its card is whole
// in sight, cut at the view's edge while the card is in part, and not at all once it is scrolled away.
TEST(Layout, AScrollingPartShowsWhatTheKeyboardReachesAndCutsTheRingsOfWhatIsOutOfSight) {
    KitWindow w;
    Published<int> value(0);
    std::vector<Choice<int>> choices;
    choices.reserve(12);
    for (int i = 0; i < 12; ++i)
        choices.push_back({i, QString::number(i), CardIcon::symbol(Symbol::sun, 13)});
    // The same kind of scrolling part twice, once with a single card and once with twelve, to show
    // both ends: content that fits and content that doesn't.
    auto* root =
        build(Column{spacing(10), padding(10), Scroll(66, {Column{ChoiceTiles(value, {choices[0]})}}),
                     Scroll(66, {forEach(choices,
                                         [&](const Choice<int>& choice) {
                                             return Column{ChoiceTiles(value, {choice})};
                                         })}),
                     Text("Under the list")},
              w.kit, w.window.get());
    root->resize(300, 400);
    w.window->resize(300, 400);
    w.show();
    root->layout()->activate();
    const auto views = root->findChildren<QScrollArea*>();
    ASSERT_EQ(views.size(), 2);
    // Short content: the part is as tall as its one card, with nothing to scroll.
    EXPECT_EQ(views[0]->height(), 66);
    EXPECT_EQ(views[0]->verticalScrollBar()->maximum(), 0);
    // Long content: the rest of the page, and it scrolls; the text stays under it, on the page.
    auto* under = root->findChildren<TextView*>().back();
    EXPECT_EQ(placed(views[1], root).top(), 10 + 66 + 10);
    // The 1 turns bottom(), the last pixel inside, into the first one below; the 10 is the
    // column's spacing.
    EXPECT_EQ(placed(under, root).top(), placed(views[1], root).bottom() + 1 + 10);
    EXPECT_LE(placed(under, root).bottom(), 400);
    EXPECT_GT(views[1]->verticalScrollBar()->maximum(), 0);
    const auto cards = views[1]->findChildren<ChoiceCard*>();
    ASSERT_EQ(cards.size(), 12u);
    for (auto* card : cards) EXPECT_EQ(card->height(), 66);

    auto* layer = RingLayer::of(root);
    // True only if the whole card is inside the viewport; a card cut by the edge counts as out of
    // view.
    const auto inView = [&](QWidget* card) {
        const QRect view(views[1]->viewport()->mapTo(root, QPoint(0, 0)), views[1]->viewport()->size());
        return view.contains(placed(card, root));
    };
    // Starts on the short list's card, so that the first Tab enters the long list at card 0.
    views[0]->findChild<ChoiceCard*>()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), cards[i]);
        EXPECT_TRUE(inView(cards[i])) << i;
        const auto rings = layer->visibleRings();
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_FALSE(rings[0].clip.has_value()) << i;
    }
    // Scrolled back to the top: the last card's ring goes with it.
    QScrollBar* bar = views[1]->verticalScrollBar();
    // The last card keeps the focus here, so it is the scrolling alone that takes the ring away.
    bar->setValue(0);
    EXPECT_TRUE(layer->visibleRings().empty());
    // The view's lower edge through the middle of the first card below it: half the card, half its ring.
    QWidget* content = views[1]->widget();
    const int shown = views[1]->viewport()->height();
    // Measured in the content's coordinates, where card positions don't depend on the scroll
    // value.
    const auto cut = std::find_if(cards.begin(), cards.end(),
                                  [&](ChoiceCard* card) { return placed(card, content).bottom() >= shown; });
    ASSERT_NE(cut, cards.end());
    (*cut)->setFocus(Qt::OtherFocusReason);
    bar->setValue(placed(*cut, content).top() + 33 - shown);
    EXPECT_FALSE(inView(*cut));
    const auto rings = layer->visibleRings();
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_TRUE(rings[0].clip.has_value());
    // The clip is the whole viewport in root's coordinates, not the part of the card in sight.
    EXPECT_EQ(*rings[0].clip,
              QRectF(views[1]->viewport()->mapTo(root, QPoint(0, 0)), QSizeF(views[1]->viewport()->size())));
}
