// The Help page: how the light is used, two behaviour settings that fit nowhere else, the tour and
// what's new again, and the reset.

#include "settings_panel/pages/page_links.h"
#include "settings_panel/pages/page_parts.h"
#include "settings_panel/pages/page_rows.h"
#include "settings_panel/pages/pages.h"

namespace pelm::pages {

using namespace layout;

namespace {

// The steps in the order they are shown. The numbers are not part of the texts: guideRow derives
// them from the position, so a step put in or taken out renumbers the ones after it.
const QStringList guide{
    "Pull the bulb or its cord down and let go. “Pull action” sets what a pull does: Dark & Light, Music, "
    "Fidget, Coffee (keeps the computer awake), Open Website or Open Any App/File. Dark & Light and Music "
    "need no permission.",
    "Hover over the bulb to make it fully visible; it fades back a moment after you move away.",
    "Hold Alt (⌥) and drag the bulb sideways to move it. Reset Position puts it back.",
    "Right-click the bulb, or click the bulb icon in the tray, to open these settings.",
    "Prefer clicking? Turn on Click mode (Sound & Behaviour), then click the bulb. Quit Pelmlight from here.",
};

// A numbered step; its text wraps under itself, and a screen reader hears number and step as one.
Item guideRow(int index, const QString& text) {
    // The index counts from 0 and the label from 1: index 2 gives "3.", and the row is then
    // announced as "3. Hold Alt…".
    const QString number = QString::number(index + 1) + ".";
    const auto& style = PanelStyle::shared();
    // Both texts are hidden from the screen reader because the row's own name already carries
    // them; otherwise the step could be read out twice.
    return Row{spacing(6),
               Text(number).font(style.guideNumber).ink(Ink::soft).align(Qt::AlignTop).accessibilityHidden(),
               Text(text).font(style.guideText).wraps().expands().accessibilityHidden()}
        .accessibleName(number + " " + text);
}

}  // namespace

// Builds the page from the model and the updates object that the host refers to. The host itself
// may be a temporary, as it is in panelModelOf, so the closures below capture `m`. It is a
// reference to the model, and capturing it ties them to the model rather than to this call, which
// ends long before a button is pressed.
Item helpPage(const PageHost& host) {
    SettingsModel& m = host.model;
    std::vector<Item> steps;
    // The list's size is signed and the vector's is not, hence the cast. Reserving the room up
    // front spares moving the rows while the vector grows.
    steps.reserve(std::size_t(guide.size()));
    for (int i = 0; i < guide.size(); ++i) steps.push_back(guideRow(i, guide[i]));
    const auto caption = PanelStyle::shared().caption;
    std::vector<Item> links{
        PageLink(
            "Show the tour again", [&m] { m.startTour(); }, "Starts the five-step tour of the menu"),
        PageLink(
            "Show what's new again", [&m] { m.showWhatsNewAgain(); },
            "Blue arrows point at what is new in this version")};
    // Top to bottom: the guide, the note on Music, the two behaviour settings, the links for the
    // tour and the news, the reset, the updates row and the pull log. The settings and the reset
    // caption watch the model's values, so they follow a change without the page being built
    // again. The arrow beside the full-screen setting shows only while isNew reports its
    // "fullScreen" mark for this tab.
    return Group({
        Group(std::move(steps)),
        Divider(),
        Note("Music: a pull presses your computer's Play/Pause key, the same as the key on your keyboard. "
             "Pelm sends it to whatever played last: a browser tab, Rhythmbox or Spotify. If nothing has "
             "played yet, nothing happens. The bulb just flips, like Fidget."),
        Checkbox("Always still: Vaviv Everid's chillies don't swing when you pull", m.alwaysStill,
                 [&m](bool on) { m.setAlwaysStill(on); })
            .font(caption)
            .hint("Off by default. On: the chillies stay still after a pull; the charm still swings"),
        Row{spacing(6),
            Checkbox("Show in full-screen apps: keep the dangle on screen over full-screen videos and apps",
                     m.showInFullScreen, [&m](bool on) { m.setShowInFullScreen(on); })
                .font(caption)
                .hint("Off by default. Off: it fades out while a full-screen app is in front, and comes back "
                      "when "
                      "you leave full screen"),
            NewArrow().shown(isNew(m, MenuTab::guide, "fullScreen"))},
        Row{spacing(14), Group(std::move(links))},
        Divider(),
        Row{spacing(10), Stretch{4},
            Button(computed(
                       [&m] {
                           // Only the caption depends on the note: "Back to default" while it is
                           // set, "Reset to default" otherwise. A press resets the settings in
                           // either state.
                           return m.resetNote() ? QStringLiteral("Back to default")
                                                : QStringLiteral("Reset to default");
                       },
                       m.resetNote),
                   [&m] { m.resetToDefaults(); })
                .hint("Puts every setting back to how Pelm starts")},
        Row{spacing(10), updatesRow(host.updates)},
        Divider(),
        Row{spacing(10), pullLogRow(m)},
    });
}

}  // namespace pelm::pages
