#include "settings_panel/pages/page_rows.h"

namespace pelm::pages {

using namespace layout;

Item SwitchRow(QString title, Watch<bool> on, std::function<void(bool)> action, QString hint) {
    return Row{spacing(8), Label(title).accessibilityHidden(), Stretch{},
               Toggle(std::move(on), std::move(action)).accessibleName(title).hint(hint)}
        .height(28)
        .toolTip(hint);
}

SliderRow::operator Item() const {
    return Row{spacing(8), Label(title).width(titleWidth).accessibilityHidden(),
               Slider(value, minimum, maximum, action)
                   .keyStep(keyStep)
                   .valueText(spoken)
                   .accessibleName(title)
                   .expands(),
               ValueBox(shown, boxWidth)}
        .height(28);
}

Link PageLink(QString title, std::function<void()> action, QString hint) {
    auto link = Link(std::move(title), std::move(action)).titleAlign(Qt::AlignLeft);
    return hint.isEmpty() ? link : link.hint(hint);
}

}  // namespace pelm::pages
