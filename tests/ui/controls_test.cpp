/*
 * Drives the panel's controls with mouse and key events and checks what they do, show and tell a
 * screen reader. Most tests lay controls out with build in a KitWindow, show it and then send
 * events. The state sits in a Published value local to the test: a press runs an action, the
 * action writes the value, and the control is then expected to show it. Assertions therefore look
 * at both ends, the model and the widget.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "kit_fixture.h"
#include "ui/buttons.h"
#include "ui/layout.h"
#include "ui/panel_slider.h"
#include "ui/text_field.h"
#include "ui/text_view.h"
#include "ui/toggles.h"

using namespace pelm;
using namespace pelm::layout;

namespace {

// Qt owns the interface and keeps it for the widget, so callers don't delete it. Its state is
// computed when asked for, which lets a test hold one pointer and see a change after a click.
QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// Searches the whole tree below root, not just its direct children. A wrong count is recorded as a
// failure without stopping the test, and the result is null when nothing matched.
template <class W>
W* only(QWidget* root) {
    const auto found = root->findChildren<W*>();
    EXPECT_EQ(found.size(), 1);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

TEST(ChoiceCard, PressedByClickSpaceOrReturnOnceAndReadAsAChosenButton) {
    KitWindow w;
    Published<int> picked(0);
    int presses = 0;
    // The card is given a condition to show and an action to run, nothing else. It becomes the
    // chosen one only because the action sets picked to 1, which turns the condition true.
    build(Column{Card("Coffee", CardIcon::symbol(Symbol::sun, 18),
                      computed([&] { return picked() == 1; }, picked),
                      [&] {
                          // Counted apart from picked, because a second press sets 1 over 1 and
                          // would leave no trace there.
                          ++presses;
                          picked.set(1);
                      })
                     .toolTip(QStringLiteral("Coffee"))
                     .accessibleName(QStringLiteral("Coffee: keep the computer awake"))
                     .hint(QStringLiteral("A pull keeps your computer awake"))},
          w.kit, w.window.get())
        ->resize(300, 100);
    w.show();
    auto* card = only<ChoiceCard>(w.window.get());
    ASSERT_TRUE(card);

    auto* a11y = accessible(card);
    // One choice among several: a radio button to a screen reader, checked while it is the choice.
    EXPECT_EQ(a11y->role(), QAccessible::RadioButton);
    EXPECT_EQ(a11y->text(QAccessible::Name), "Coffee: keep the computer awake");
    EXPECT_EQ(a11y->text(QAccessible::Description), "A pull keeps your computer awake");
    EXPECT_FALSE(a11y->state().checked);

    // A click anywhere on the card, also between picture and caption, presses it.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
    // The action has already run when mouseClick returns, so no event loop turn is needed before
    // these checks.
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(card->isChosen());
    EXPECT_TRUE(a11y->state().checked);

    // The card is already chosen by now, so these keys also show that pressing a chosen card still
    // runs its action: one click, one Space and one Return make 3.
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Space);
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_EQ(presses, 3);
    // A held key presses once; other keys do nothing.
    QTest::keyPress(card, Qt::Key_Return);
    // The last argument marks the event as an auto-repeat, as a held key sends it. Of the press,
    // the repeat, the release and the A, just one may count, taking 3 to 4.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(card, &repeat);
    QTest::keyRelease(card, Qt::Key_Return);
    QTest::keyClick(card, Qt::Key_A);
    EXPECT_EQ(presses, 4);
}

TEST(ChoiceCard, TheFocusRingShowsOnlyWhileTheKeyboardIsInUse) {
    KitWindow w;
    Published<int> value(0);
    // No action is passed here: the tiles write the clicked tile's number into value themselves.
    build(Row{ChoiceTiles(value, {{0, "One", CardIcon::symbol(Symbol::sun, 13)},
                                  {1, "Two", CardIcon::symbol(Symbol::sun, 18)}})},
          w.kit, w.window.get())
        ->resize(300, 100);
    w.show();
    auto* layer = RingLayer::of(w.window.get());
    ASSERT_TRUE(layer);
    const auto cards = w.window->findChildren<ChoiceCard*>();
    ASSERT_EQ(cards.size(), 2);

    QTest::mouseClick(cards[1], Qt::LeftButton);
    EXPECT_EQ(value(), 1);
    EXPECT_FALSE(w.keyboardUsed());
    // Focus given by code, even with the Tab reason, is not keyboard use. The card has focus here
    // and still shows no ring.
    cards[0]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(layer->visibleRings().empty());

    // A real Tab key does two things at once: it moves focus on to the second card and marks the
    // keyboard as in use, so exactly one ring appears.
    QTest::keyClick(cards[0], Qt::Key_Tab);
    EXPECT_TRUE(w.keyboardUsed());
    EXPECT_EQ(QApplication::focusWidget(), cards[1]);
    const auto rings = layer->visibleRings();
    ASSERT_EQ(rings.size(), 1u);
    // Radius 11 + 3, three points outside the card.
    const QRectF card(cards[1]->mapTo(w.window.get(), QPoint(0, 0)), QSizeF(cards[1]->size()));
    EXPECT_DOUBLE_EQ(rings[0].radius, 14);
    // The ring is in window coordinates, hence the mapping above. A card at x 10 and 80 wide has a
    // ring from x 7 that is 86 wide.
    EXPECT_EQ(rings[0].rect, card.adjusted(-3, -3, 3, 3));

    // The click takes the ring away although a card may keep the focus; the next key would be
    // needed to bring it back.
    QTest::mouseClick(cards[0], Qt::LeftButton);
    EXPECT_FALSE(w.keyboardUsed());
    EXPECT_TRUE(layer->visibleRings().empty());
}

TEST(ChoiceCard, ALongCaptionShrinksToEightyFivePercentThenIsCut) {
    KitWindow w;
    // Made directly and never shown, so no layout interferes and resize alone decides the width.
    auto* card =
        new ChoiceCard(w.kit, CardIcon::symbol(Symbol::globe, 22), "Open Any App/File", 66, w.window.get());
    const int natural = card->sizeHint().width();
    card->resize(natural, 66);
    EXPECT_EQ(card->shownCaption(), "Open Any App/File");
    // The text stays whole here because the type is made smaller first: a caption 100 points wide
    // can go down to 85. At half the width even that is too wide, and the caption ends in an
    // ellipsis, U+2026.
    card->resize(int(natural * 0.9), 66);
    EXPECT_EQ(card->shownCaption(), "Open Any App/File");
    card->resize(natural / 2, 66);
    EXPECT_TRUE(card->shownCaption().endsWith(QChar(0x2026)));
}

TEST(Segments, EveryPressCallsTheActionAndEachSegmentIsReadByItsOwnName) {
    KitWindow w;
    Published<bool> dark(false);
    std::vector<bool> asked;
    build(
        Segments<bool>(
            dark, {{"Action", false, "Show the pull actions"}, {"Dark & Light", true, "Show Dark and Light"}},
            [&](bool v) {
                // Recorded before the value is set and whether or not it changes, so a press on
                // the segment already chosen is seen too.
                asked.push_back(v);
                dark.set(v);
            })
            .switchWidth(240),
        w.kit, w.window.get());
    w.show();
    const auto segments = w.window->findChildren<SegmentButton*>();
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0]->parentWidget()->width(), 240);
    // Both segments get the same width although their captions differ in length.
    EXPECT_EQ(segments[0]->width(), segments[1]->width());
    // dark starts as false, so the first press is on the segment already chosen, and so is the
    // third. All three must reach the action, giving false, true, true.
    QTest::mouseClick(segments[0], Qt::LeftButton);
    QTest::mouseClick(segments[1], Qt::LeftButton);
    QTest::mouseClick(segments[1], Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<bool>{false, true, true}));
    // The third string of a segment is what is read out, not its caption "Dark & Light".
    EXPECT_EQ(accessible(segments[1])->text(QAccessible::Name), "Show Dark and Light");
    EXPECT_TRUE(accessible(segments[1])->state().checked);
    EXPECT_FALSE(accessible(segments[0])->state().checked);
}

TEST(Toggles, APressAsksForTheOtherValueAndTheControlShowsWhatTheModelKeeps) {
    KitWindow w;
    Published<bool> on(false);
    bool refuse = false;
    std::vector<bool> asked;
    // Stands for a model that may say no: the request is noted either way, but with refuse set the
    // value stays as it was.
    auto setter = [&](bool v) {
        asked.push_back(v);
        if (!refuse) on.set(v);
    };
    // Both controls share one value and one setter, so a press on either must show on both.
    build(Column{Toggle(on, setter).accessibleName(QStringLiteral("Click mode")),
                 Checkbox("Turn off automatic checks", on, setter)},
          w.kit, w.window.get());
    w.show();
    auto* toggle = only<ToggleSwitch>(w.window.get());
    auto* box = only<TickBox>(w.window.get());
    EXPECT_EQ(accessible(toggle)->role(), QAccessible::CheckBox);
    EXPECT_EQ(accessible(toggle)->text(QAccessible::Name), "Click mode");
    EXPECT_EQ(accessible(box)->text(QAccessible::Name), "Turn off automatic checks");

    // The value is false, so the switch asks for true. The box was not touched and follows through
    // the model alone.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(on());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(accessible(box)->state().checked);

    refuse = true;
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
    // The box shows true and asks for false; the model keeps true, and the box must not have
    // flipped by itself.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    EXPECT_TRUE(box->isChecked()) << "a refused change shows the model's value";
}

TEST(PanelSlider, KeysMoveItByItsStepAndItReadsThePagesValueText) {
    KitWindow w;
    Published<double> opacity(75);
    // The model rounds to the nearest five: 78 / 5 is 15.6, which rounds to 16 and gives 80, while
    // 77 gives 75.
    build(Slider(opacity, 30, 100, [&](double v) { opacity.set(std::round(v / 5) * 5); })
              .keyStep(5)
              .valueText(computed([&] { return QString::number(opacity()) + " percent"; }, opacity))
              .accessibleName(QStringLiteral("Opacity")),
          w.kit, w.window.get())
        ->resize(300, 40);
    w.show();
    auto* slider = only<PanelSlider>(w.window.get());
    auto* a11y = accessible(slider);
    EXPECT_EQ(a11y->role(), QAccessible::Slider);
    EXPECT_EQ(a11y->text(QAccessible::Name), "Opacity");
    EXPECT_EQ(a11y->text(QAccessible::Value), "75 percent");

    slider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slider, Qt::Key_Right);
    // One key step takes 75 to 80, and End goes to the upper bound whatever the step.
    EXPECT_DOUBLE_EQ(opacity(), 80);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_DOUBLE_EQ(opacity(), 100);
    EXPECT_EQ(a11y->text(QAccessible::Value), "100 percent");

    // A press on the track moves the knob there; the model's rounding is what it shows.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2 - 3, slider->height() / 2));
    EXPECT_EQ(std::fmod(opacity(), 5.0), 0.0);
    // The middle of 30 to 100 is 65. On a track 300 points long, three points to the left would be
    // 0.7 less, and 64.3 rounds back to 65; the tolerance leaves room for the track's margins.
    EXPECT_NEAR(opacity(), 65, 5);
    EXPECT_DOUBLE_EQ(slider->number(), opacity());
}

TEST(TextField, TypingPastingAndUndoReachTheModelOnEveryEdit) {
    KitWindow w;
    Published<QString> address;
    QStringList edits;
    build(Field(
              address,
              [&](const QString& t) {
                  edits << t;
                  address.set(t);
              },
              "pelmlight.example")
              .accessibleName(QStringLiteral("Website address")),
          w.kit, w.window.get());
    w.show();
    auto* field = only<TextField>(w.window.get());
    EXPECT_EQ(accessible(field)->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible(field)->text(QAccessible::Name), "Website address");
    field->setFocus();
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(address(), "ab");
    // The paste reads the application's clipboard, so the text must be there before Ctrl+V is
    // sent.
    QApplication::clipboard()->setText(QStringLiteral(".example"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(address(), "ab.example");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(address(), "ab");
    // One call for each change of the text: "a", "ab", "ab.example", and "ab" again after the
    // undo. A paste is a single edit and a single undo step.
    EXPECT_EQ(edits.size(), 4);
    // The model's own value, when it is the text already, leaves the undo history alone: the typing
    // can still be undone.
    address.set(QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // The two typed letters go in one undo step, so the field is empty after it, not left with
    // "a".
    EXPECT_EQ(address(), "");
}

TEST(Text, TitlesAreHeadingsAndDecorationIsPassedOver) {
    KitWindow w;
    build(Column{SectionHeader("Coffee timer"), Label("Size").accessibilityHidden(),
                 Button("Reset to default", [] {}).hint(QStringLiteral("Puts every setting back"))},
          w.kit, w.window.get());
    w.show();
    const auto texts = w.window->findChildren<TextView*>();
    // The heading and the label; the button's caption is not a TextView and so is not counted.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(accessible(texts[0])->role(), QAccessible::Heading);
    EXPECT_EQ(accessible(texts[0])->text(QAccessible::Name), "Coffee timer");
    // The label still has an interface, but its state tells a screen reader to pass over it.
    EXPECT_TRUE(accessible(texts[1])->state().invisible);
    auto* button = only<PanelButton>(w.window.get());
    EXPECT_EQ(accessible(button)->text(QAccessible::Name), "Reset to default");
    EXPECT_FALSE(accessible(button)->state().checkable) << "an action is not a toggle";
    EXPECT_EQ(button->height(), 24);
}

TEST(PictureWell, TheClearButtonIsAWhiteCrossOnADarkCircleOverPaleAndDarkPictures) {
    KitWindow w;
    auto* well = new PictureWell(w.kit, QStringLiteral("+ Light"), QStringLiteral("Light"), w.window.get());
    well->resize(160, 44);
    w.show();
    for (QColor picture : {QColor(Qt::white), QColor(250, 240, 200), QColor(20, 20, 60)}) {
        SCOPED_TRACE(picture.name().toStdString());
        // The picture has another shape than the well, but being one flat colour it gives the same
        // pixels however it is scaled or cropped.
        QImage filled(160, 100, QImage::Format_RGB32);
        filled.fill(picture);
        well->setPicture(filled);
        QImage shot(well->size() * 2, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(2);
        // A new QImage holds undefined pixels, so it is cleared before anything is drawn over it.
        shot.fill(Qt::transparent);
        well->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        // The geometry is in points and pixelColor counts image pixels, hence the factor 2. The
        // offsets below are pixels as well: 7 is 3.5 points from the middle.
        const QPointF centre = QRectF(well->clearButton()->geometry()).center() * 2;
        auto at = [&](double dx, double dy) { return shot.pixelColor((centre + QPointF(dx, dy)).toPoint()); };
        // The middle of the cross is white; the circle beside it, off the cross's diagonals, is black at
        // 0.6 over the picture, so it stays dark on white.
        EXPECT_GT(at(0, 0).lightness(), 240);
        for (const QPointF side : {QPointF(7, 0), QPointF(-7, 0), QPointF(0, 7), QPointF(0, -7)}) {
            const QColor ring = at(side.x(), side.y());
            // Black at 0.6 leaves 0.4 of the picture: white's 255 becomes 102, and the dark
            // picture's blue of 60 becomes 24.
            EXPECT_NEAR(ring.red(), picture.red() * 0.4, 12) << side.x() << "," << side.y();
            EXPECT_NEAR(ring.blue(), picture.blue() * 0.4, 12) << side.x() << "," << side.y();
        }
    }
}
