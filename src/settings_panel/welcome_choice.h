#pragma once

// What the welcome window asks the pulls to be for: one card each, in this order.

#include <QString>
#include <array>
#include <optional>

namespace pelm {

enum class WelcomeChoice { darkLight = 0, music = 1, fidget = 2, coffee = 3 };

inline constexpr std::array<WelcomeChoice, 4> allWelcomeChoices{
    WelcomeChoice::darkLight, WelcomeChoice::music, WelcomeChoice::fidget, WelcomeChoice::coffee};

// None outside 0 to 3.
std::optional<WelcomeChoice> welcomeChoiceFromRaw(int raw);
int rawValue(WelcomeChoice choice);

// The card's title, which is also its name for screen readers.
QString welcomeChoiceTitle(WelcomeChoice choice);
// What a screen reader says the card does.
QString welcomeChoiceHint(WelcomeChoice choice);

}  // namespace pelm
