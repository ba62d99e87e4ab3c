/*
 * Builds the palettes of both modes once and chooses between them at each call, so a change of
 * mode needs no rebuild. colours() asks currentMode(), which reads AppearanceMode; a colour copied
 * out earlier keeps the mode it was taken in.
 */
#include "ui/panel_style.h"

#include "platform/appearance_mode.h"

namespace pelm {
namespace {

QColor grey(double white, double alpha = 1) {
    const auto level = static_cast<float>(white);
    return QColor::fromRgbF(level, level, level, static_cast<float>(alpha));
}

// The accent blue of each mode.
QColor systemBlue(Mode mode) {
    return mode == Mode::dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
}

QColor systemOrange(Mode mode) {
    return mode == Mode::dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
}

PanelColours make(Mode mode) {
    const bool dark = mode == Mode::dark;
    PanelColours c;
    c.accent = systemBlue(mode);
    c.accentWash = faded(c.accent, 0.14);
    // Set before faintFill and hairline, which are faded from it.
    c.primary = dark ? grey(1) : grey(0);
    c.strongText = dark ? grey(1) : grey(0, 0.9);
    c.softText = dark ? grey(1, 0.8) : grey(0, 0.7);
    c.faintFill = faded(c.primary, 0.07);
    c.hairline = faded(c.primary, 0.08);
    c.idleIconFill = dark ? grey(0.40) : grey(0.62);
    c.cardFill = dark ? grey(1, 0.07) : grey(0, 0.05);
    c.chosenCardFill = dark ? grey(1, 0.2) : grey(1, 0.95);
    c.warning = systemOrange(mode);
    return c;
}

}  // namespace

QColor PanelColours::ink(Ink role) const {
    switch (role) {
        case Ink::strong:
            return strongText;
        case Ink::soft:
            return softText;
        case Ink::accent:
            return accent;
        case Ink::white:
            return Qt::white;
        case Ink::warning:
            return warning;
    }
    // Reached only by a value outside the enumerators, which then reads as strong text.
    return strongText;
}

PanelFont::PanelFont(double withSpaceGrotesk, double withSystemFont, FontWeight weight)
    : size_(spaceGroteskAvailable() ? withSpaceGrotesk : withSystemFont), weight_(weight) {}

// Goes through the private constructor with the size already chosen, so the test for Space Grotesk
// is not repeated.
PanelFont PanelFont::withWeight(FontWeight weight) const {
    return PanelFont(size_, weight);
}

PanelStyle::PanelStyle() : light_(make(Mode::light)), dark_(make(Mode::dark)) {}

const PanelStyle& PanelStyle::shared() {
    // A function-local static is made once even when two threads ask first together.
    static const PanelStyle style;
    return style;
}

const PanelColours& PanelStyle::colours() const {
    return colours(currentMode());
}

Mode PanelStyle::currentMode() {
    return AppearanceMode::shared().isDark() ? Mode::dark : Mode::light;
}

QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

}  // namespace pelm
