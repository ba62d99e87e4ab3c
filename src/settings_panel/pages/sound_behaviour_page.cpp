// The Sound & Behaviour page: the flicker sound or none, the light's resting opacity, Click mode and the
// idle flicker.

#include <cmath>

#include "settings_panel/pages/page_links.h"
#include "settings_panel/pages/page_rows.h"
#include "settings_panel/pages/pages.h"

namespace pelm::pages {

using namespace layout;
using FlickerSound = Settings::FlickerSound;

namespace {

// Makes one tile of the sound row. An empty optional makes the "Sound off" tile, so the four tiles
// share their look, naming and choosing.
Item soundTile(SettingsModel& m, std::optional<FlickerSound> sound) {
    // The letter comes from the enum's number: 0 gives A, 2 gives C. Reordering the enum would
    // change the letters users see.
    const QString letter = sound ? QString(QChar('A' + int(*sound))) : QString();
    const QString name = sound ? "Sound " + letter : QStringLiteral("Sound off");
    const CardIcon icon = sound ? CardIcon::text(letter, PanelFont(19, 20, FontWeight::semibold))
                                : CardIcon::symbol(Symbol::speakerOff, 18);
    // flickerSound holds a value even while sound is off, so a sound tile also needs soundOn.
    // Otherwise a letter and "Sound off" could be lit together.
    const auto chosen =
        computed([&m, sound] { return sound ? m.soundOn() && m.flickerSound() == *sound : !m.soundOn(); },
                 m.soundOn, m.flickerSound);
    return Card(name, icon, chosen,
                [&m, sound] {
                    if (sound) {
                        m.setFlickerSound(*sound);
                    } else {
                        m.setSoundOn(false);
                    }
                })
        .stretch(1)
        .toolTip(name)
        .accessibleName(name)
        .hint(sound ? QStringLiteral("Plays this sound") : QStringLiteral("Turns every sound off"));
}

Item behaviourRows(SettingsModel& m) {
    // Opacity is stored as a fraction, and a product such as 0.55 * 100 may land a hair off 55.
    // Rounding gives the box and the spoken text the same whole number.
    const auto percent = [&m] { return std::lround(m.opacity() * 100); };
    const auto flickerShown = computed(
        [&m] {
            const auto design = m.currentDesign();
            // With no current design the Flicker row stays. It goes away only for a design that is
            // known not to flicker when idle.
            return !design || design->canIdleFlicker;
        },
        m.currentDesignID(), m.designs);
    // The slider works in percent and the model in fractions. Asking for 52 gives 10.4, rounded to
    // 10, and stores 0.50; 52.5 gives 10.5, rounded to 11, and stores 0.55. The Flicker row has a
    // column of its own so that it can be hidden by itself.
    return Column{
        spacing(6),
        SliderRow{
            .title = "Opacity",
            .value = computed([&m] { return m.opacity() * 100; }, m.opacity),
            .minimum = 30,
            .maximum = 100,
            // Steps of 5 %, halves away from zero; every step reaches the light.
            .action = [&m](double value) { m.setOpacity(std::round(value / 5) * 5 / 100); },
            .shown = computed([percent] { return QString::number(percent()); }, m.opacity),
            .spoken = computed([percent] { return QString::number(percent()) + " percent"; }, m.opacity),
            .keyStep = 5},
        SwitchRow(
            "Click mode", m.clickMode, [&m](bool on) { m.setClickMode(on); },
            "Click the bulb instead of pulling the cord"),
        Column{spacing(0), SwitchRow(
                               "Flicker", m.idleFlicker, [&m](bool on) { m.setIdleFlicker(on); },
                               "Now and then the light flickers, like a real bulb")}
            .shown(flickerShown),
    };
}

}  // namespace

// The page returns a group, and page() sets it in a column with 8 points between the parts.
Item soundBehaviourPage(SettingsModel& m) {
    return Group({
        SectionHeader("Sound"),
        Row{spacing(10), soundTile(m, FlickerSound::a), soundTile(m, FlickerSound::b),
            soundTile(m, FlickerSound::c), soundTile(m, std::nullopt)},
        Column{spacing(0), padding(Margins{2, 0, 2, 0}), Divider()},
        SectionHeader("Behaviour"),
        behaviourRows(m),
        PageLink("Pull shortcut and Reverse are at the top of Pull action",
                 [&m] { m.selectTab(MenuTab::pullAction); })
            .accessibleName(QStringLiteral("Go to Pull action, where Pull shortcut and Reverse are")),
    });
}

}  // namespace pelm::pages
