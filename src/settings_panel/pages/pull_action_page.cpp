// The first page: what a pull does, with the Reverse switch, the pull shortcut, the chosen action's
// options and what it needs.

#include "settings_panel/pages/page_links.h"
#include "settings_panel/pages/page_parts.h"
#include "settings_panel/pages/page_rows.h"
#include "settings_panel/pages/pages.h"
#include "ui/icon_shapes.h"

namespace pelm::pages {

using namespace layout;
using Action = Settings::Action;

namespace {

CardIcon tileIcon(ActionIcon icon) {
    switch (icon) {
        case ActionIcon::halfCircle:
            return CardIcon::symbol(Symbol::halfCircle, 22);
        case ActionIcon::playPause:
            return CardIcon::symbol(Symbol::playPause, 22);
        case ActionIcon::fidget:
            return CardIcon::outline(fidgetIconPath);
        case ActionIcon::coffee:
            return CardIcon::outline([](const QRectF& r) { return coffeeIconPath(r, CoffeeParts::whole); });
        case ActionIcon::globe:
            return CardIcon::symbol(Symbol::globe, 22);
        case ActionIcon::openOutward:
            return CardIcon::symbol(Symbol::openOutward, 22);
    }
    return CardIcon::symbol(Symbol::halfCircle, 22);
}

// What shows under the tiles while an action's tile is chosen, if anything.
std::optional<Item> actionOptions(SettingsModel& m, Action action, const Watch<bool>& chosen) {
    switch (action) {
        case Action::darkLight:
            return PageLink(
                       "Wallpaper: Dark & Light, above", [&m] { m.setPullActionShowsDarkLight(true); },
                       "Shows Dark & Light's options")
                .shown(chosen);
        case Action::music:
            return std::nullopt;
        case Action::coffee:
            return Column{spacing(6), coffeeTimerSection(m)}.shown(chosen);
        case Action::website:
            return Column{spacing(6), websiteSection(m)}.shown(chosen);
        case Action::openItem:
            return Column{spacing(6), openItemSection(m)}.shown(chosen);
    }
    return std::nullopt;
}

Item header(SettingsModel& m) {
    return Row{spacing(8),
               // The arrow stands just past the switch's end, where the new sub-page is chosen.
               Row{spacing(3),
                   Segments<bool>(m.pullActionShowsDarkLight(),
                                  {{"Action", false, "Show the pull actions"},
                                   {"Dark & Light", true, "Show Dark and Light's options: Wallpaper"}},
                                  [&m](bool show) { m.setPullActionShowsDarkLight(show); })
                       .switchWidth(240),
                   NewArrow().shown(isNew(m, MenuTab::pullAction, "darkLight"))},
               Stretch{16},
               Row{spacing(8), reverseRow(m)}.toolTip(
                   "Reverse (Dark & Light): on, the light is on in Dark Mode; off, it is on in Light Mode")};
}

Column actionGrid(SettingsModel& m) {
    std::vector<Item> tiles;
    std::vector<Item> options;
    for (const PullChoice& choice : pullChoices) {
        const auto chosen = computed([&m, &choice] { return choice.chosenIn(m.actions()()); }, m.actions());
        tiles.push_back(Card(choice.title, tileIcon(choice.icon), chosen,
                             [&m, action = choice.action] { m.chooseAction(action); })
                            .toolTip(choice.title)
                            .accessibleName(choice.accessibleName)
                            .hint(choice.hint));
        if (!choice.action) continue;
        if (auto shown = actionOptions(m, *choice.action, chosen)) options.push_back(std::move(*shown));
    }
    return Column{
        spacing(8),
        Grid{4, {Group(std::move(tiles))}}.spacing(10, 10),
        Group(std::move(options)),
        // The free height goes above the permission row, which sits at the bottom of the page. No action
        // needs a permission that the user grants here, so the row has nothing to open.
        Column{spacing(0), Stretch{},
               Row{spacing(8),
                   Note(computed([&m] { return permissionNote(m.actions()()); }, m.actions())).expands()}}
            .expands(),
    }
        .expands();
}

}  // namespace

Item pullActionPage(SettingsModel& m) {
    const auto showsDarkLight = Watch<bool>(m.pullActionShowsDarkLight());
    const auto showsActions =
        computed([&m] { return !m.pullActionShowsDarkLight()(); }, m.pullActionShowsDarkLight());
    return Group({
        header(m),
        Row{spacing(8), shortcutRow(m)}.height(28).tourRing(tourHighlights(m, "pullShortcut"), 6),
        Column{spacing(12), darkLightOptions(m)}.shown(showsDarkLight),
        actionGrid(m).shown(showsActions),
    });
}

}  // namespace pelm::pages
