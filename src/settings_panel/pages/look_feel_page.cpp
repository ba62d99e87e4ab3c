// The Look & Feel page: a switch between its four parts, and the part chosen. This file holds the frame
// and the Size and Cord parts.

#include <cmath>

#include "settings_panel/pages/page_links.h"
#include "settings_panel/pages/page_parts.h"
#include "settings_panel/pages/page_rows.h"
#include "settings_panel/pages/pages.h"

namespace pelm::pages {

using namespace layout;
using LookPart = SettingsModel::LookPart;

namespace {

// The part's raw name with its first letter in upper case, so "cord" would become "Cord". The name
// must not be empty, since its first character is written to. It is a copy, which leaves the
// table's own entry as it was.
QString titleOf(LookPart part) {
    QString name = SettingsModel::lookPartNames.raw(part);
    name[0] = name[0].toUpper();
    return name;
}

// Rounds to the nearest whole number, halves away from zero: 49.4 gives "49" and 49.5 gives "50".
QString whole(double value) {
    return QString::number(std::lround(value));
}

// A length of 0 to 100 for the light's cords.
Item lengthRow(const QString& title, const Published<double>& length, std::function<void(double)> action) {
    // Both texts keep a reference to `length`, so it must be a value that outlives the row, such
    // as a member of the model, and never a temporary. The title is copied. At 42.6 the row titled
    // "Top cord" shows "43" and speaks "Top cord 43 of 100".
    return SliderRow{
        .title = title,
        .value = length,
        .action = std::move(action),
        .shown = computed([&length] { return whole(length()); }, length),
        .spoken = computed([&length, title] { return title + " " + whole(length()) + " of 100"; }, length)};
}

Item sizePreset(SettingsModel& m, const QString& name, double value) {
    // Aligns the three presets to the left, the centre and the right of their equal shares of the
    // row. The exact comparison works because the callers pass the literals 50, 100 and 150; any
    // other value would go to the right.
    const Qt::Alignment alignment = value == 50    ? Qt::AlignLeft
                                    : value == 100 ? Qt::AlignHCenter
                                                   : Qt::AlignRight;
    // A preset sets its value directly, without the snapping that the slider's action applies.
    return Link(name + " " + whole(value), [&m, value] { m.setSizePercent(value); })
        .plain()
        .titleAlign(alignment)
        .ink(computed(
            [&m, value] {
                // Compares rounded values, so the highlight agrees with the figure beside the
                // slider: at 99.6 that reads "100%" and Medium is the strong one.
                return std::lround(m.sizePercent()) == std::lround(value) ? Ink::strong : Ink::soft;
            },
            m.sizePercent))
        .accessibleName("Size " + name + ", " + whole(value) + " percent")
        .stretch(1);
}

}  // namespace

// The slider and the presets below it set the same value. The slider runs from 50 to 150, so its
// ends are the Small and Large presets and its middle is Medium. The last note appears only while
// the model reports the size as capped.
Item sizeSection(SettingsModel& m) {
    return Group({
        SliderRow{.title = "Size",
                  .value = m.sizePercent,
                  .minimum = 50,
                  .maximum = 150,
                  .action = [&m](double value) { m.setSizePercent(snapSizePercent(value)); },
                  .shown = computed([&m] { return whole(m.sizePercent()) + "%"; }, m.sizePercent),
                  .spoken = computed([&m] { return whole(m.sizePercent()) + " percent"; }, m.sizePercent),
                  .titleWidth = 60,
                  .boxWidth = 46},
        Row{spacing(0), padding(Margins{0, 68, 0, 54}), sizePreset(m, "Small", 50),
            sizePreset(m, "Medium", 100), sizePreset(m, "Large", 150)},
        Note("Makes the whole design bigger or smaller. The top cord or chain keeps its length (set it in "
             "Cord)."),
        Note(
            "Your screen is not tall enough for this size, so the design is shown at its largest (40% of the "
            "screen's height).")
            .shown(m.sizeCapped),
    });
}

// Which rows appear depends on the current design, read once per build. Without a design a default
// one stands in so that its fields can be read, and `known` keeps every row that depends on the
// design out: only the top cord's length is left.
Item cordSection(SettingsModel& m) {
    const auto design = m.currentDesign().value_or(SettingsModel::DesignChoice{});
    const bool known = m.currentDesign().has_value();
    const auto cordShown = Watch<bool>(m.pullCordShown);
    std::vector<Item> items;
    if (known && design.hasCordStyles) {
        items.push_back(SectionHeader("Cord style"));
        items.push_back(
            ChoiceTiles<CordStyle>(
                m.cordStyle,
                {{CordStyle::classic, "Classic", CardIcon::swatch(QColor::fromRgbF(0.71, 0.53, 0.24)),
                  "Cord style classic, brass"},
                 {CordStyle::black, "Black", CardIcon::swatch(QColor::fromRgbF(0.067, 0.067, 0.067)),
                  "Cord style black"}},
                [&m](CordStyle style) { m.setCordStyle(style); })
                .cardHeight(44));
    }
    items.push_back(lengthRow("Top cord", m.topCordLength, [&m](double v) { m.setTopCordLength(v); }));
    // The switch is offered only where the design has a pull cord of its own. The two parts below
    // follow its value through `cordShown`: they are built anyway and hidden while it is off, so
    // they come and go without a rebuild.
    if (known && design.hasSeparatePullCord) {
        items.push_back(SwitchRow(
            "Show pull cord", cordShown, [&m](bool on) { m.setPullCordShown(on); },
            "Off: the pull cord is hidden and you drag the light itself down to pull"));
    }
    if (known && design.cordAdjustable) {
        items.push_back(Column{
            spacing(0), lengthRow("Pull cord", m.cordLength, [&m](double v) {
                m.setCordLength(v);
            })}.shown(cordShown));
    }
    // The value answers "is it on the left?", so false stands for the Right tile, which comes
    // first.
    if (known && design.pullSideChoice) {
        items.push_back(
            Column{spacing(8), SectionHeader("Pull side"),
                   ChoiceTiles<bool>(
                       m.pullSideLeft,
                       {{false, "Right", CardIcon::symbol(Symbol::arrowDownRight, 19), "Pull side right"},
                        {true, "Left", CardIcon::symbol(Symbol::arrowDownLeft, 19), "Pull side left"}},
                       [&m](bool left) { m.setPullSideLeft(left); })
                       .cardHeight(44)}
                .shown(cordShown));
    }
    return Group(std::move(items));
}

// The switch between the parts is built once, and only what is below it is rebuilt. The order of
// the list here is the order of the segments.
Item lookFeelPage(SettingsModel& m) {
    std::vector<Segment<LookPart>> segments;
    for (const auto part : {LookPart::size, LookPart::cord, LookPart::glow, LookPart::swing}) {
        // The raw name, not the title, is the key by which news marks and tour highlights are
        // looked up.
        const QString raw = SettingsModel::lookPartNames.raw(part);
        segments.push_back({titleOf(part), part, "Show the " + titleOf(part) + " setting",
                            isNew(m, MenuTab::lookFeel, raw), tourHighlights(m, raw)});
    }
    return Group({
        Segments<LookPart>(m.lookPart(), std::move(segments), [&m](LookPart part) { m.setLookPart(part); })
            .switchWidth(340),
        // The part's rows follow the design the light shows.
        Rebuild({&m.lookPart(), &m.currentDesignID(), &m.designs},
                [&m] {
                    // The first call fetches the watched part and the second reads it. Each branch
                    // wraps its column in an Item because all returns of a lambda with a deduced
                    // type must have the same type.
                    switch (m.lookPart()()) {
                        case LookPart::size:
                            return Item(Column{spacing(6), sizeSection(m)});
                        case LookPart::cord:
                            return Item(Column{spacing(8), cordSection(m)});
                        case LookPart::glow:
                            return Item(Column{spacing(10), glowSection(m)});
                        case LookPart::swing:
                            return Item(Column{spacing(10), swingSection(m)});
                    }
                    // Only a value outside the four parts gets here, and it yields an empty
                    // column.
                    return Item(Column{});
                }),
    });
}

}  // namespace pelm::pages
