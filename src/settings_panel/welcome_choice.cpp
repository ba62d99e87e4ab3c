/*
 * Converts the four choices to and from plain numbers and supplies the texts of their cards. The
 * raw number is both the enum's value and the index into `allWelcomeChoices`, so the two orders
 * must stay equal for a round trip: 2 gives `fidget`, and `fidget` gives 2.
 */
#include "settings_panel/welcome_choice.h"

namespace pelm {

std::optional<WelcomeChoice> welcomeChoiceFromRaw(int raw) {
    // Negative numbers are refused before the cast, which would turn -1 into a huge index; 4 is
    // the first number refused at the upper end.
    if (raw < 0 || raw >= int(allWelcomeChoices.size())) return std::nullopt;
    return allWelcomeChoices[std::size_t(raw)];
}

int rawValue(WelcomeChoice choice) {
    return int(choice);
}

QString welcomeChoiceTitle(WelcomeChoice choice) {
    switch (choice) {
        case WelcomeChoice::darkLight:
            return QStringLiteral("Dark / Light change");
        case WelcomeChoice::music:
            return QStringLiteral("Music play / pause");
        case WelcomeChoice::fidget:
            return QStringLiteral("Fidget toy");
        case WelcomeChoice::coffee:
            return QStringLiteral("Coffee (keep awake)");
    }
    // Reached only by a value outside the enum. With no `default` above, a compiler can warn when
    // a new choice lacks its title.
    return {};
}

QString welcomeChoiceHint(WelcomeChoice choice) {
    switch (choice) {
        case WelcomeChoice::darkLight:
            return QStringLiteral("Pull the cord to flip your desktop between Light and Dark Mode");
        case WelcomeChoice::music:
            return QStringLiteral("Pull the cord to play or pause, like your Play/Pause key");
        case WelcomeChoice::fidget:
            return QStringLiteral("Pull for fun; Pelm changes nothing on your computer");
        case WelcomeChoice::coffee:
            return QStringLiteral(
                "Pull the cord to keep your computer and its screen awake; pull again to let it sleep");
    }
    return {};
}

}  // namespace pelm
