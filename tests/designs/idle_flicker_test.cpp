// The idle dip: its random plan within the table's bounds, and the animation it puts on the lit layers.

#include <gtest/gtest.h>

#include "designs/image_art.h"

using namespace pelm;

namespace {

TEST(IdleFlicker, EveryDipStaysWithinTheTable) {
    ManualClock clock;
    ScopedClock scoped(clock);
    auto on = std::make_shared<Layer>(), glow = std::make_shared<Layer>();
    std::vector<ImageArt::DipPlan> plans;
    for (int i = 0; i < 200; ++i) {
        const auto plan = ImageArt::idleFlicker({on, glow});
        ASSERT_EQ(plan.size(), 8u);
        EXPECT_EQ(plan.front(), (std::pair<Seconds, double>{0, 1}));
        EXPECT_GE(plan.back().first, 0.3);
        EXPECT_LE(plan.back().first, 0.35);
        EXPECT_EQ(plan.back().second, 1) << "it ends at full brightness";
        double lowest = 1;
        for (std::size_t j = 1; j < plan.size(); ++j) {
            EXPECT_GT(plan[j].first, plan[j - 1].first);
            lowest = std::min(lowest, plan[j].second);
        }
        EXPECT_GE(lowest, 0.5);
        EXPECT_LE(lowest, 0.6);
        // Each plateau keeps one level.
        EXPECT_EQ(plan[1].second, plan[2].second);
        EXPECT_EQ(plan[3].second, plan[4].second);
        EXPECT_EQ(plan[5].second, plan[6].second);
        plans.push_back(plan);
    }
    EXPECT_NE(plans[0], plans[1]) << "two dips differ";

    // Both layers run the same dip, which a second dip replaces, and which then leaves them as they were.
    const auto plan = ImageArt::idleFlicker({on, glow});
    for (const auto& layer : {on, glow}) {
        EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"idleDip"});
        EXPECT_NEAR(layer->presented(clock.uptime() + plan[1].first).opacity, plan[1].second, 1e-9);
    }
    clock.advance(0.4);
    EXPECT_FALSE(on->hasAnimations());
    EXPECT_EQ(on->presented().opacity, 1);
}

}  // namespace
