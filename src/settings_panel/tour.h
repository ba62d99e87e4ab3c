#pragma once

// The guided tour's five steps and its closing card: what each says, and the tab and control it points at.

#include <QString>
#include <array>
#include <optional>

#include "store/settings.h"

namespace pelm::tour {

struct Step {
    QString title;
    QString body;
    std::optional<MenuTab> tab;  // none on the pull step, which happens at the light
    std::optional<QString> control;
};

inline constexpr int stepCount = 5;
// The step that asks for a pull of the light; the panel steps aside for it.
inline constexpr int pullStep = 3;
// The closing card comes after the last step.
inline constexpr int closingCard = stepCount + 1;

// Step n (1 to 5) is entry n - 1.
const std::array<Step, stepCount>& steps();
// The step's entry; none for the closing card or a number out of range.
const Step* step(std::optional<int> number);

QString closingTitle();
QString closingBody();

}  // namespace pelm::tour
