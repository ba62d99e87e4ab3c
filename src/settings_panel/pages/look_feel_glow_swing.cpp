// The Look & Feel page's Glow part (the glow's size, and the fairy lights' pattern) and its Swing part.

#include "platform/motion_preference.h"
#include "settings_panel/pages/page_parts.h"
#include "ui/icon_shapes.h"

namespace pelm::pages {

using namespace layout;
using FairyLights = Settings::FairyLights;

namespace {

// The sentence shown under the swing tiles for the chosen preset. The switch has no default
// branch, so a compiler that checks enum switches can point out a preset added without a text
// here.
QString swingText(SwingPreset preset) {
    switch (preset) {
        case SwingPreset::stiff:
            return "Stiff: only the pull cord moves, then eases back. The light dips a little, with no "
                   "swing.";
        case SwingPreset::natural:
            return "Natural: the light dips, the cord swings a little and settles in about 2 seconds.";
        case SwingPreset::loose:
            return "Loose: the light drops further, leans more, and swings for about 5 seconds.";
    }
    // Reached only by a value outside the three presets; the note is then empty.
    return {};
}

// The icon is a function from a rectangle to a path, so the outline is worked out for whatever
// rectangle it is asked for. The preset is captured by value because the function may be called
// after this one has returned.
CardIcon swingIcon(SwingPreset preset) {
    return CardIcon::outline([preset](const QRectF& r) { return swingIconPath(preset, r); });
}

}  // namespace

// The design is read once, while the section is being built, and not watched. That is enough
// because lookFeelPage rebuilds the part whenever the current design's id or the list of designs
// changes.
Item glowSection(SettingsModel& m) {
    const auto design = m.currentDesign();
    std::vector<Item> items{
        ChoiceTiles<GlowSize>(
            m.glowSize,
            {{GlowSize::small, "Small", CardIcon::symbol(Symbol::sun, 13), "Glow size small"},
             {GlowSize::medium, "Medium", CardIcon::symbol(Symbol::sun, 18), "Glow size medium"},
             {GlowSize::large, "Large", CardIcon::symbol(Symbol::sun, 24), "Glow size large"}},
            [&m](GlowSize size) { m.setGlowSize(size); }),
    };
    // With no current design, or one that cannot blink, the section ends after the three glow
    // sizes.
    if (design && design->canBlink) {
        items.push_back(SectionHeader("Fairy lights"));
        items.push_back(ChoiceTiles<FairyLights>(
            m.fairyLights,
            {{FairyLights::off, "Off", CardIcon::symbol(Symbol::prohibited, 19), "Fairy lights off"},
             {FairyLights::a, "A", CardIcon::symbol(Symbol::arrowUpCircle, 19),
              "Fairy lights A, a chase from the bottom up"},
             {FairyLights::b, "B", CardIcon::symbol(Symbol::sparkles, 19),
              "Fairy lights B, random blinking"}},
            [&m](FairyLights lights) { m.setFairyLights(lights); }));
    }
    return Group(std::move(items));
}

// The sentence under the tiles watches the swing preset itself: choosing "Loose" changes the text
// in place, as the preset is not among the values that make lookFeelPage rebuild the part.
Item swingSection(SettingsModel& m) {
    return Group({
        ChoiceTiles<SwingPreset>(
            m.swing,
            {{SwingPreset::stiff, "Stiff", swingIcon(SwingPreset::stiff), "Swing stiff"},
             {SwingPreset::natural, "Natural", swingIcon(SwingPreset::natural), "Swing natural"},
             {SwingPreset::loose, "Loose", swingIcon(SwingPreset::loose), "Swing loose"}},
            [&m](SwingPreset preset) { m.setSwing(preset); }),
        Note(computed([&m] { return swingText(m.swing()); }, m.swing)),
        // Read when the part is shown, as the desktop's setting is at that moment.
        Note("Animations are off in the desktop's settings, so the light moves like Stiff.")
            .shown(MotionPreference::shared().reducesMotion()),
    });
}

}  // namespace pelm::pages
