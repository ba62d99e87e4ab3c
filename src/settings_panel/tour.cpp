#include "settings_panel/tour.h"

namespace pelm::tour {

const std::array<Step, stepCount>& steps() {
    static const std::array<Step, stepCount> table{{
        {QStringLiteral("Choose your pull action"),
         QStringLiteral(
             "Pick what one pull does: switch Dark & Light, play or pause music, keep your computer "
             "awake, open a website or an app, or just fidget."),
         MenuTab::pullAction, std::nullopt},
        {QStringLiteral("Choose your design"),
         QStringLiteral("Pick the light that hangs on your screen. Click a design to see it right away."),
         MenuTab::design, std::nullopt},
        {QStringLiteral("Pull it"),
         QStringLiteral("Drag the light down and let go. The menu steps aside while you pull and comes back "
                        "after."),
         std::nullopt, std::nullopt},
        {QStringLiteral("Make it yours"),
         QStringLiteral(
             "Change its size here. Cord and Swing, in the switch above, set the cord's length and "
             "how it moves."),
         MenuTab::lookFeel, QStringLiteral("size")},
        {QStringLiteral("Set a pull shortcut"),
         QStringLiteral("Record keys, like ⌃⌥P, that pull the light from any app. It's at the top of Pull "
                        "action, next to Reverse. Optional; you can do it any time."),
         MenuTab::pullAction, QStringLiteral("pullShortcut")},
    }};
    return table;
}

const Step* step(std::optional<int> number) {
    if (!number || *number < 1 || *number > stepCount) return nullptr;
    return &steps()[std::size_t(*number - 1)];
}

QString closingTitle() {
    return QStringLiteral("That's it. Have fun pulling!");
}

QString closingBody() {
    return QStringLiteral(
        "There's more in the menu and in Help: glow, swing, sounds, opacity, Click mode, Coffee's timer, "
        "Reverse and wallpapers for Dark & Light, and the pull log.");
}

}  // namespace pelm::tour
