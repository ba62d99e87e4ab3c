// The Design page: a tile for every design the user can choose, and where the slot machine stands.

#include "settings_panel/pages/pages.h"

namespace pelm::pages {

using namespace layout;

namespace {

QString spokenName(const SettingsModel::DesignChoice& design) {
    QString name = "Design: " + design.name;
    if (design.festival && !design.festival->isEmpty()) name += ", " + *design.festival;
    return name;
}

Item designTile(SettingsModel& m, const SettingsModel::DesignChoice& design) {
    const QString id = design.id;
    // The lit or the dark picture, as the light is now; nothing until the pictures are made.
    const Watch<QImage> picture(
        [&m, id] {
            const auto& thumbnails = m.thumbnails();
            const auto found = thumbnails.find(id);
            if (found == thumbnails.end()) return QImage();
            return m.bulbIsLit() ? found->second.second : found->second.first;
        },
        {&m.thumbnails, &m.bulbIsLit});
    const auto chosen = computed([&m, id] { return m.currentDesignID()() == id; }, m.currentDesignID());
    return Card(design.name, CardIcon::picture(picture, QSizeF(54.4, 70.4)), chosen,
                [&m, id] { m.chooseDesign(id); })
        .cardHeight(120)
        .toolTip(design.name)
        .accessibleName(spokenName(design));
}

Item designGrid(SettingsModel& m) {
    return Rebuild({&m.designs, &m.showDrafts()}, [&m] {
        std::vector<Item> tiles;
        for (const auto& design : m.visibleDesigns()) tiles.push_back(designTile(m, design));
        return Item(Grid{3, {Group(std::move(tiles))}}.spacing(10, 10));
    });
}

Item slotPlacementRow(SettingsModel& m) {
    const auto hasPlacement = computed(
        [&m] {
            const auto design = m.currentDesign();
            return design && design->hasPlacement;
        },
        m.currentDesignID(), m.designs);
    return Row{
        spacing(8), Label("Show on").accessibilityHidden(),
        Segments<SlotPlacement>(
            m.slotPlacement,
            {{"Top bar (chain)", SlotPlacement::menuBar, "Slot machine shows on: top bar"},
             {"Bottom panel", SlotPlacement::dock, "Slot machine shows on: bottom panel"}},
            [&m](SlotPlacement placement) { m.setSlotPlacement(placement); }),
        Note("It stands on the screen's bottom edge and steps up onto the bottom panel only when the bottom "
             "panel reaches it.")
            .expands()
            .shown(computed([&m] { return m.slotPlacement() == SlotPlacement::dock; }, m.slotPlacement))}
        .shown(hasPlacement);
}

}  // namespace

Item designPage(SettingsModel& m) {
    // Anyone can add designs: however many there are, the tiles keep their size and the grid scrolls, at
    // least one row of it in sight, with the slot machine's row under it.
    return Group({Scroll(120, {designGrid(m)}).expands(), slotPlacementRow(m)});
}

}  // namespace pelm::pages
