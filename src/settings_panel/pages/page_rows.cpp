/*
 * Builds the shared rows as layout items whose bound values flow from the model to the control,
 * while user input goes back through the given action. The visible title is hidden from
 * accessibility where the control already carries it as its name.
 */
#include "settings_panel/pages/page_rows.h"

#include "ui/panel_slider.h"

namespace pelm::pages {

using namespace layout;

Item SwitchRow(const QString& title, Watch<bool> on, std::function<void(bool)> action, const QString& hint) {
    return Row{spacing(8), Label(title).accessibilityHidden(), Stretch{},
               Toggle(std::move(on), std::move(action)).accessibleName(title).hint(hint)}
        .height(28)
        .toolTip(hint);
}

SliderRow::operator Item() const {
    // The model may take a value other than the one asked for (a step, a preset) or keep the one it has:
    // either way the knob shows what it holds.
    auto shows = [value = value, action = action](double asked) {
        action(asked);
        return value();
    };
    // The members are copied into the lambda, because it may run after a temporary SliderRow is
    // gone.
    return Row{spacing(8), Label(title).width(titleWidth).accessibilityHidden(),
               Widget([minimum = minimum, maximum = maximum, keyStep = keyStep, value = value,
                       spoken = spoken, shows](const KitContext& kit, QWidget* parent) -> QWidget* {
                   auto* slider = new PanelSlider(kit, minimum, maximum, parent);
                   slider->setKeyStep(keyStep);
                   value.bind(slider, [slider](double v) { slider->setNumber(v); });
                   // Setting the knob again matters when the stored value does not move: with
                   // Opacity at 50, asking for 52 stores 50 again, and the knob has to go back
                   // from 52.
                   slider->setAction([slider, shows](double asked) { slider->setNumber(shows(asked)); });
                   spoken.bind(slider, [slider](const QString& t) { slider->setValueText(t); });
                   return slider;
               })
                   .accessibleName(title)
                   .expands(),
               ValueBox(shown, boxWidth)}
        .height(28);
}

Link PageLink(QString title, std::function<void()> action, const QString& hint) {
    auto link = Link(std::move(title), std::move(action)).titleAlign(Qt::AlignLeft);
    // An empty hint leaves the link without a hint call.
    return hint.isEmpty() ? link : link.hint(hint);
}

}  // namespace pelm::pages
