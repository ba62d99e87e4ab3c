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

struct ActionTile {
    std::optional<Action> action;  // nothing: Fidget
    QString caption;
    CardIcon icon;
    QString accessibleName;
    QString hint;
    // Dark & Light and Music count as chosen whenever they are in the set; the others only alone.
    bool chosenWithOthers = false;
};

std::vector<ActionTile> actionTiles() {
    return {
        {Action::darkLight, "Dark & Light", CardIcon::symbol(Symbol::halfCircle, 22),
         "Switch Dark and Light mode", "A pull switches your desktop between Light and Dark Mode", true},
        {Action::music, "Music", CardIcon::symbol(Symbol::playPause, 22), "Play and pause music",
         "A pull presses your computer's Play/Pause key", true},
        {std::nullopt, "Fidget", CardIcon::outline(fidgetIconPath), "Just a fidget toy",
         "A pull changes nothing on your computer"},
        {Action::coffee, "Coffee",
         CardIcon::outline([](const QRectF& r) { return coffeeIconPath(r, CoffeeParts::whole); }),
         "Coffee: keep the computer awake",
         "A pull keeps your computer and its screen awake; pull again to let it sleep"},
        {Action::website, "Open Website", CardIcon::symbol(Symbol::globe, 22), "Open a website",
         "A pull flips the light and opens your website"},
        {Action::openItem, "Open Any App/File", CardIcon::symbol(Symbol::openOutward, 22),
         "Open any app, file or folder",
         "A pull flips the light and opens the app, file or folder you choose"},
    };
}

bool isChosen(const ActionTile& tile, const Settings::Actions& actions) {
    if (!tile.action) return actions.empty();
    if (tile.chosenWithOthers) return actions.count(*tile.action) > 0;
    return actions == Settings::Actions{*tile.action};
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
    for (const auto& tile : actionTiles()) {
        const auto chosen = computed([&m, tile] { return isChosen(tile, m.actions()()); }, m.actions());
        tiles.push_back(
            Card(tile.caption, tile.icon, chosen, [&m, action = tile.action] { m.chooseAction(action); })
                .toolTip(tile.caption)
                .accessibleName(tile.accessibleName)
                .hint(tile.hint));
    }
    auto has = [&m](Action a) {
        return computed([&m, a] { return m.actions()().count(a) > 0; }, m.actions());
    };
    auto only = [&m](Action a) {
        return computed([&m, a] { return m.actions()() == Settings::Actions{a}; }, m.actions());
    };
    return Column{
        spacing(8),
        Grid{4, {Group(std::move(tiles))}}.spacing(10, 10),
        PageLink(
            "Wallpaper: Dark & Light, above", [&m] { m.setPullActionShowsDarkLight(true); },
            "Shows Dark & Light's options")
            .shown(has(Action::darkLight)),
        Column{spacing(6), coffeeTimerSection(m)}.shown(only(Action::coffee)),
        Column{spacing(6), websiteSection(m)}.shown(only(Action::website)),
        Column{spacing(6), openItemSection(m)}.shown(only(Action::openItem)),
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
