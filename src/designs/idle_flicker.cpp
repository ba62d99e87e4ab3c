// ImageArt::idleFlicker: the short dip of brightness that a lit light shows now and then when left alone.

#include <QRandomGenerator>

#include "designs/image_art.h"

namespace pelm {
namespace {

struct DipStep {
    Seconds seconds;
    double level;
};

// Fall to 0.55 and hold, jump up to 0.9 and hold, drop to 0.7 and hold, recover to full.
constexpr DipStep dipSteps[] = {{0.035, 0.55}, {0.045, 0.55}, {0.008, 0.9}, {0.065, 0.9},
                                {0.008, 0.7},  {0.055, 0.7},  {0.09, 1.0}};

double uniform(double low, double high) {
    return low + (high - low) * QRandomGenerator::global()->generateDouble();
}

}  // namespace

ImageArt::DipPlan ImageArt::idleFlicker(const std::vector<std::shared_ptr<Layer>>& layers) {
    constexpr std::size_t steps = std::size(dipSteps);
    double durations[steps];
    double sum = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        durations[i] = dipSteps[i].seconds * uniform(0.85, 1.15);
        sum += durations[i];
    }
    const Seconds total = uniform(0.3, 0.35);

    DipPlan plan{{0.0, 1.0}};
    Seconds time = 0;
    double level = 1;
    for (std::size_t i = 0; i < steps; ++i) {
        time += durations[i] * total / sum;
        const double tableLevel = dipSteps[i].level;
        if (tableLevel >= 1) {
            level = 1;
        } else if (i == 0 || tableLevel != dipSteps[i - 1].level) {
            // A plateau keeps the one random level its first step drew.
            level = std::clamp(tableLevel + uniform(-0.05, 0.05), 0.5, 0.98);
        }
        plan.emplace_back(i + 1 == steps ? total : time, level);
    }

    KeyframeAnimation dip("opacity");
    for (const auto& [at, value] : plan) {
        dip.keyTimes.push_back(at / total);
        dip.values.push_back(value);
    }
    dip.calculationMode = CalculationMode::Linear;
    dip.duration = total;
    for (const auto& layer : layers) {
        if (layer) layer->addAnimation(dip, "idleDip");
    }
    return plan;
}

}  // namespace pelm
