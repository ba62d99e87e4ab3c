/*
 * Gives screen readers their view of the kit's widgets. The factory registered with Qt picks an
 * interface by the widget's type: one for sliders, one for buttons, and one for the passive rest.
 * Each interface holds no copy of what it reports and asks its widget at every query, so a changed
 * text, value or check state needs no update here. Hiding a widget only leaves a mark on it, which
 * the passive interface looks up when asked.
 */
#include "ui/accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "ui/kit_button.h"
#include "ui/kit_container.h"
#include "ui/marks.h"
#include "ui/panel_slider.h"
#include "ui/text_view.h"

namespace pelm {
namespace {

// A dynamic property, so that a widget of any class can carry the mark. It is written and read
// through this one name; a name that did not match would simply read as unset.
const char* hiddenProperty = "pelmHiddenFromAccessibility";

// A slider that reads its value as the page words it ("75 percent"), not as a bare number.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SliderAccessible(PanelSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    // The value interface is a second base at its own address within the object, so the cast has
    // to come before the pointer becomes void*. Without this answer Qt would not find the value
    // methods below.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return slider()->valueText();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return slider()->number(); }
    // The slider counts in hundredths and the interface in whole units: 0.75 from a screen reader
    // sets 75, and a maximum of 100 is reported as 1.0.
    void setCurrentValue(const QVariant& value) override { slider()->setValue(int(value.toDouble() * 100)); }
    QVariant maximumValue() const override { return slider()->maximum() / 100.0; }
    QVariant minimumValue() const override { return slider()->minimum() / 100.0; }
    QVariant minimumStepSize() const override { return slider()->singleStep() / 100.0; }

  private:
    PanelSlider* slider() const { return static_cast<PanelSlider*>(widget()); }
};

// Qt makes a widget's interface the first time an event names it, which may be while the widget is
// still being made; so these read what they report when asked, not when made.
bool hidden(const QWidget* widget) {
    // A property that was never set gives an invalid QVariant, which converts to false, so widgets
    // count as shown by default.
    return widget->property(hiddenProperty).toBool();
}

// Text, pictures, lines and containers: read as Qt would, as a heading where marked, or not at all.
class PassiveAccessible : public QAccessibleWidget {
  public:
    PassiveAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QAccessible::Role role() const override {
        // Asked before the heading test, so a hidden heading has no role either. role(), state()
        // and text() each make this check, to keep their answers in agreement.
        if (hidden(widget())) return QAccessible::NoRole;
        if (auto* text = qobject_cast<TextView*>(widget()); text && text->isHeading())
            return QAccessible::Heading;
        return QAccessibleWidget::role();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (hidden(widget())) s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (hidden(widget())) return {};
        // A name set on the widget wins; a text view without one is named by the text it shows.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto* text = qobject_cast<TextView*>(widget())) return text->text();
        }
        return QAccessibleWidget::text(t);
    }
};

// A kit button: a push button for an action, a radio button for one choice among several.
class ButtonAccessible : public QAccessibleWidget {
  public:
    explicit ButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    QAccessible::Role role() const override {
        return button()->isCheckable() ? QAccessible::RadioButton : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            // Set for checkable buttons only, so that a plain push button is not announced as
            // unchecked.
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        if (button()->isDown()) s.pressed = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    // Pressing is the one action offered, for radio buttons too; doAction() ignores other names.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // click() takes the same path as a real click, so the check state changes and the signals
        // are sent.
        if (name == pressAction() && button()->isEnabled()) button()->click();
    }

  private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* kitAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Qt asks with the object's class name and then its base classes' names; null lets it go on to
    // the next name or factory.
    if (!widget || !className.startsWith(QLatin1String("pelm::"))) return nullptr;
    if (auto* slider = qobject_cast<PanelSlider*>(widget)) return new SliderAccessible(slider);
    // The cast also matches subclasses, so TextButton, SymbolButton and PictureWell need no entry
    // of their own. Qt keeps the returned interface and deletes it.
    if (auto* button = qobject_cast<KitButton*>(widget)) return new ButtonAccessible(button);
    if (qobject_cast<TextView*>(widget)) return new PassiveAccessible(widget, QAccessible::StaticText);
    if (qobject_cast<DividerLine*>(widget)) return new PassiveAccessible(widget, QAccessible::Separator);
    if (qobject_cast<NewArrowMark*>(widget) || qobject_cast<SymbolView*>(widget) ||
        qobject_cast<PictureView*>(widget))
        return new PassiveAccessible(widget, QAccessible::Graphic);
    if (qobject_cast<KitContainer*>(widget)) return new PassiveAccessible(widget, QAccessible::Grouping);
    return nullptr;
}

}  // namespace

void installKitAccessibility() {
    // The initialiser runs on the first call alone, so repeated calls cost nothing. Qt keeps the
    // interface it first made for an object, so one made before this would not be replaced.
    static const bool installed = [] {
        QAccessible::installFactory(kitAccessible);
        return true;
    }();
    (void)installed;
}

void hideFromAccessibility(QWidget* widget) {
    // No accessibility event is sent, so a screen reader that has already read the widget is not
    // told of the change.
    widget->setProperty(hiddenProperty, true);
}

}  // namespace pelm
