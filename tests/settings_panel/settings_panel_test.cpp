/*
 * Sends key events to a text field in a SettingsPanel to check that Command combinations edit its
 * text and that Escape reaches onCancel.
 */
#include "settings_panel/settings_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace pelm {
namespace {

// QLineEdit inserts the event's text, not its key code, so typed letters must pass text while
// commands leave it empty. sendEvent() delivers before it returns, so the event can live on the
// stack.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

TEST(SettingsPanel, TheCommandKeyEditsTextAndEscapeCancels) {
    SettingsPanel panel(QStringLiteral("Pelmlight settings"));
    auto* field = new QLineEdit;
    panel.background().setContent(field);
    int cancels = 0;
    panel.onCancel = [&cancels] { ++cancels; };
    panel.setFrame(Rect::of(100, 100, 300, 100));
    panel.orderFront();
    panel.makeKey();
    field->setFocus();
    QApplication::processEvents();
    if (!panel.isKey()) GTEST_SKIP() << "this display gives no window the keyboard";

    for (const QChar c : QStringLiteral("pelm")) press(field, c.unicode(), Qt::NoModifier, c);
    EXPECT_EQ(field->text(), QStringLiteral("pelm"));
    press(field, Qt::Key_A, Qt::MetaModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("pelm"));
    // Qt::MetaModifier plays the Command key. One undo removes the whole word, since letters typed
    // in a row make one undo step.
    press(field, Qt::Key_Z, Qt::MetaModifier);
    EXPECT_EQ(field->text(), QString());
    press(field, Qt::Key_Z, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("pelm"));
    // Command-Shift-C is none of the edit keys: the text stays as it is.
    press(field, Qt::Key_C, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("pelm"));

    press(field, Qt::Key_Escape, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace pelm
