/*
 * Builds the strip once and leaves it in place: text, symbol and visibility are values computed
 * from the model's tour step, so a new step updates the row without rebuilding it. A missing step
 * counts as step 1, and a number for which `tour::step` returns null means the closing card.
 * Clicks run the other way, calling the model, whose changed step then flows back into the row.
 * The callbacks hold the model by reference, so it must outlive the strip.
 */
#include "settings_panel/tour_strip.h"

#include "settings_panel/accent_box.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/tour.h"
#include "ui/layout.h"
#include "ui/panel_style.h"

namespace pelm {

using namespace layout;

Symbol tourBadgeSymbol(std::optional<int> step, bool panelLeftOfLight) {
    const tour::Step* shown = tour::step(step.value_or(1));
    if (!shown) return Symbol::check;
    // Tested before `control`, so the pull step keeps its sideways arrow even if that step also
    // names a control.
    if (step.value_or(1) == tour::pullStep) return panelLeftOfLight ? Symbol::arrowRight : Symbol::arrowLeft;
    if (shown->control) return Symbol::arrowUp;
    return Symbol::arrowUpLeft;
}

QWidget* makeTourStrip(SettingsModel& model, const KitContext& kit, QWidget* parent) {
    const auto& style = PanelStyle::shared();
    const Published<std::optional<int>>& step = model.tourStep;
    const PanelFont stepFont(9, 10, FontWeight::semibold);
    const auto isClosing = [&step] { return !tour::step(step().value_or(1)); };
    const Watch<bool> closing = computed(isClosing, step);
    const Watch<bool> counted = computed([isClosing] { return !isClosing(); }, step);
    const Watch<bool> pullStep = computed([&step] { return step().value_or(1) == tour::pullStep; }, step);
    // Looks at the pull step only, so one pill serves the ordinary steps as Next and the closing
    // card as Done.
    const Watch<bool> offersNext = computed([&step] { return step().value_or(1) != tour::pullStep; }, step);
    // With no step set this reads "Step 1 of" the total. It still yields a number on the closing
    // card, where `counted` hides the row that shows it.
    const Watch<QString> number = computed(
        [&step] { return QStringLiteral("Step %1 of %2").arg(step().value_or(1)).arg(tour::stepCount); },
        step);
    const Watch<QString> title = computed(
        [&step] {
            const tour::Step* s = tour::step(step().value_or(1));
            return s ? s->title : tour::closingTitle();
        },
        step);
    const Watch<QString> body = computed(
        [&step] {
            const tour::Step* s = tour::step(step().value_or(1));
            return s ? s->body : tour::closingBody();
        },
        step);
    // Both inputs are listed as sources: when the panel changes sides during the pull step, the
    // arrow must flip although the step stays the same.
    const Watch<Symbol> badge =
        computed([&model] { return tourBadgeSymbol(model.tourStep(), model.menuLeftOfBulb()); }, step,
                 model.menuLeftOfBulb);
    const Watch<QString> nextTitle =
        computed([closing] { return closing() ? QStringLiteral("Done") : QStringLiteral("Next"); }, step);
    // Follows `closing` just as the visible title does, so a screen reader hears the end of the
    // tour announced on the same card that shows Done.
    const Watch<QString> nextName = computed(
        [closing] { return closing() ? QStringLiteral("Done, end the tour") : QStringLiteral("Next step"); },
        step);

    const Item row =
        Row{spacing(12),
            padding({6, 24, 10, 24}),
            Widget([badge](const KitContext& k, QWidget* p) {
                return new AccentTile(k, badge, p);
            }).accessibilityHidden(),
            Column{
                spacing(3),
                Row{spacing(8), Text(number).font(stepFont).ink(Ink::accent).oneLine(),
                    Link(QStringLiteral("Skip"), [&model] { model.endTour(SettingsModel::TourEnd::skipped); })
                        .font(stepFont)
                        .accessibleName(QStringLiteral("Skip the tour"))
                        .hint(QStringLiteral("Ends the tour. Help › Show the tour again starts it again")),
                    Stretch{}}
                    .shown(counted),
                Text(title).font(style.label.withWeight(FontWeight::semibold)).oneLine(),
                Text(body).font(style.caption).ink(Ink::soft).wraps(2)}
                .expands(),
            Space{8},
            Pill(nextTitle, [&model] { model.nextTourStep(); })
                .prominent(28)
                .accessibleName(nextName)
                .shown(offersNext),
            Link(QStringLiteral("Skip this step"), [&model] { model.skipTourPullStep(); })
                .font(style.caption)
                .hint(QStringLiteral("Goes on to step 4 without pulling the light"))
                .shown(pullStep)}
            .expands();
    AccentBox* box = AccentBox::holding(row, Margins{6, 10, 10, 10}, kit, parent);
    box->setAccessibleName(QStringLiteral("Tour"));
    return box;
}

}  // namespace pelm
