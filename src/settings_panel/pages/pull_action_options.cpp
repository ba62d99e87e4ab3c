// The rows that set how the pull actions behave: Reverse, the pull shortcut, and the options of Coffee,
// Open Website and Open Any App/File.

#include "settings_panel/pages/page_links.h"
#include "settings_panel/pages/page_parts.h"
#include "system/coffee_mode.h"

namespace pelm::pages {

using namespace layout;

// Returns the label, arrow and switch as a group with no row of its own. The page header puts them
// in its Row and gives that row the longer tip, so spacing and placement are settled there.
Item reverseRow(SettingsModel& m) {
    return Group({
        Label("Reverse").accessibilityHidden(),
        NewArrow().shown(isNew(m, MenuTab::pullAction, "reverse")),
        Toggle(m.reverse, [&m](bool on) { m.setReverse(on); })
            .accessibleName(QStringLiteral("Reverse"))
            .hint("On: the light is on in Dark Mode. Off: on in Light Mode"),
    });
}

// Builds the label, the recording box, the clear button and a status note from three model values:
// the label, whether recording is on, and the warning. Each computed lists after its lambda the
// values that lambda reads. A value read but not listed would leave the text stale when it
// changes, so keep the two in step.
Item shortcutRow(SettingsModel& m) {
    // The first call fetches the watch and the second reads its present value. The clear button
    // uses this for both its enabled and its shown state.
    const auto hasLabel = computed([&m] { return m.shortcutLabel()().has_value(); }, m.shortcutLabel());
    const auto boxText = computed(
        [&m] {
            // Recording is tested before the label, so recording over an existing shortcut shows
            // the prompt and not the old keys.
            if (m.recordingShortcut()()) return QStringLiteral("Type the keys…");
            return m.shortcutLabel()().value_or(QStringLiteral("Not set"));
        },
        m.recordingShortcut(), m.shortcutLabel());
    const auto boxState = computed(
        [&m] {
            // Keeps the same order of tests as boxText, so the box's look and its words agree:
            // recording, then set, then empty.
            if (m.recordingShortcut()()) return KeyBox::State::recording;
            return m.shortcutLabel()() ? KeyBox::State::set : KeyBox::State::empty;
        },
        m.recordingShortcut(), m.shortcutLabel());
    const auto boxName = computed(
        [&m] {
            const auto label = m.shortcutLabel()();
            // The label is read once into a local, so the test and the text use the same reading.
            return label ? "Pull shortcut " + *label + ". Click to record another"
                         : QStringLiteral("Pull shortcut not set. Click to record one");
        },
        m.shortcutLabel());
    const auto status = computed(
        [&m] {
            // The first match wins: a warning, then the recording help, then the two resting
            // texts. A warning raised during recording therefore replaces the key help.
            if (const auto warning = m.shortcutWarning()()) return *warning;
            if (m.recordingShortcut()())
                return QStringLiteral("Press keys with ⌘, ⌥, ⌃ or ⇧. Esc stops, Delete clears.");
            if (m.shortcutLabel()()) return QStringLiteral("Pulls the light from any app.");
            return QStringLiteral("Set a key to pull from anywhere.");
        },
        m.shortcutWarning(), m.recordingShortcut(), m.shortcutLabel());
    // Tests the same warning that comes first in the status, so the warning ink goes with the
    // warning text and the other texts stay soft.
    const auto statusInk =
        computed([&m] { return m.shortcutWarning()() ? Ink::warning : Ink::soft; }, m.shortcutWarning());
    return Group({
        Label("Pull shortcut").accessibilityHidden(),
        NewArrow().shown(isNew(m, MenuTab::pullAction, "pullShortcut")),
        Row{spacing(4),
            ShortcutBox(boxText, boxState,
                        [&m] {
                            // The state is read at the moment of the click, so one box both starts
                            // and stops a recording.
                            if (m.recordingShortcut()()) {
                                m.stopRecordingShortcut(true);
                            } else {
                                m.startRecordingShortcut();
                            }
                        })
                .minWidth(110)
                .height(22)
                .toolTip(QStringLiteral("Click, then press keys with Super, Alt, Control or Shift"))
                .accessibleName(boxName)
                .hint("Then press keys with Super, Alt, Control or Shift. Escape stops, Delete clears"),
            IconButton(Symbol::crossCircle, 13, [&m] { m.clearShortcut(); })
                .toolTip(QStringLiteral("Clear the shortcut"))
                .accessibleName(QStringLiteral("Clear the pull shortcut"))
                .enabled(hasLabel)
                .shown(hasLabel)
                .keepsPlace()},
        Note(status).ink(statusInk).wraps(2, 0.85).expands(),
    });
}

// Offers three lengths in minutes and an empty optional, which stands for "until the next pull".
// The empty optional is a real choice here, not a missing value, and goes to setCoffeeMinutes like
// the others.
Item coffeeTimerSection(SettingsModel& m) {
    auto chip = [](std::optional<int> minutes, QString title) {
        // The spoken name is built from the minutes and not from the short title, so the chip's
        // title can change without touching what is read aloud.
        const QString said =
            minutes ? CoffeeMode::durationText(*minutes) : QStringLiteral("until the next pull");
        return Chip<std::optional<int>>{minutes, std::move(title), "Coffee timer: " + said};
    };
    return Group({
        SectionHeader("Coffee timer"),
        Chips<std::optional<int>>(
            m.coffeeMinutes,
            {chip(30, "30 min"), chip(60, "1 hour"), chip(120, "2 hours"), chip(std::nullopt, "Next pull")},
            [&m](std::optional<int> minutes) { m.setCoffeeMinutes(minutes); }),
        Note("Coffee keeps the computer and screen awake until the timer ends or the next pull. It turns "
             "itself off under 20% battery. With the lid closed on battery, the computer may still sleep."),
    });
}

// The example the box shows while empty: the one the model's message about an unusable address names.
constexpr const char* exampleAddress = "example.com";

// The field writes each edit to the model, and the note below follows the stored text: it names a
// problem, shows the address a pull would open, or disappears.
Item websiteSection(SettingsModel& m) {
    const auto line = computed(
        [&m] {
            // A problem goes before the address, so the note does not promise to open an address
            // that the model objects to.
            if (const auto problem = m.websiteProblem()) return *problem;
            if (const auto url = Settings::websiteURL(m.websiteText()()))
                return "A pull opens " + url->toString();
            // With neither a problem nor a usable address the line is empty, and the note's shown
            // condition below hides it.
            return QString();
        },
        m.websiteText());
    return Group({
        SectionHeader("Website"),
        Field(
            m.websiteText(), [&m](const QString& text) { m.setWebsiteText(text); },
            QString::fromLatin1(exampleAddress))
            // One character past the longest address, so that an address cut to fit still says it is
            // too long rather than opening what is left of it.
            .longest(Settings::longestWebsiteAddress + 1)
            .height(28)
            .accessibleName(QStringLiteral("Website address")),
        Note(line).shown(computed([line] { return !line().isEmpty(); }, m.websiteText())),
    });
}

// Shows the chosen item's icon and name with one button to choose or change it. The presence of
// openItemName decides the text, its ink, the icon and the button's wording, so these switch
// together.
Item openItemSection(SettingsModel& m) {
    const auto text = computed(
        [&m] {
            // A name wins over the missing flag. "Not found" therefore appears only when there is
            // no name to show and the model reports the item missing.
            if (const auto shown = m.openItemName()) return *shown;
            return m.openItemMissing() ? QStringLiteral("Not found. Pick it again.")
                                       : QStringLiteral("Nothing chosen yet");
        },
        m.openItemName, m.openItemMissing);
    // A null image stands for "no icon", both when nothing is chosen and when the item has none.
    // The picture is hidden on a null image.
    const auto icon =
        computed([&m] { return m.openItemName() ? m.openItemIcon().value_or(QImage()) : QImage(); },
                 m.openItemName, m.openItemIcon);
    return Group({
        SectionHeader("App, file or folder"),
        Row{spacing(10), padding(Margins{0, 10, 0, 10}),
            Picture(icon, QSizeF(32, 32))
                .width(32)
                .height(32)
                .shown(computed([icon] { return !icon().isNull(); }, m.openItemName, m.openItemIcon)),
            Label(text)
                .oneLine(1, Qt::ElideMiddle)
                .ink(computed([&m] { return m.openItemName() ? Ink::strong : Ink::soft; }, m.openItemName)),
            Stretch{8},
            Pill(computed(
                     [&m] { return m.openItemName() ? QStringLiteral("Change") : QStringLiteral("Choose…"); },
                     m.openItemName),
                 [&m] { m.chooseOpenItem(); })
                .accessibleName(computed(
                    [&m] {
                        const auto shown = m.openItemName();
                        return shown ? "Change the app, file or folder, now " + *shown
                                     : QStringLiteral("Choose an app, file or folder");
                    },
                    m.openItemName))}
            .backing({Fill::faint, 9})
            .height(46),
        Note("Pelm keeps track of it if you move or rename it."),
    });
}

}  // namespace pelm::pages
