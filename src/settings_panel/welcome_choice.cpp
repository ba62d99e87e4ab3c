#include "settings_panel/welcome_choice.h"

namespace pelm {

std::optional<WelcomeChoice> welcomeChoiceFromRaw(int raw) {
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
    return {};
}

QString welcomeChoiceHint(WelcomeChoice choice) {
    switch (choice) {
        case WelcomeChoice::darkLight:
            return QStringLiteral("Pull the cord to flip your Mac between Light and Dark Mode");
        case WelcomeChoice::music:
            return QStringLiteral(
                "Pull the cord to play or pause, like your Play/Pause key. Needs Accessibility, asked the "
                "first time you pull");
        case WelcomeChoice::fidget:
            return QStringLiteral("Pull for fun; Pelm changes nothing on your Mac");
        case WelcomeChoice::coffee:
            return QStringLiteral(
                "Pull the cord to keep your Mac and its screen awake; pull again to let it sleep");
    }
    return {};
}

}  // namespace pelm
