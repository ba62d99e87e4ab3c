#pragma once

// Design records filled in by hand, one of each kind, with numbers simple enough to work the light's
// geometry out on paper. Every test of the light starts from natural swing.

#include <gtest/gtest.h>

#include "designs/choices.h"
#include "designs/design.h"

namespace lightfixture {

// A knob on a pull string: art 40 x 80 design points at scale 0.5, the cord anchor at the top middle,
// the string hanging from (20, 10), a 10-point string, 48 points of stretch; hang 60 of an unscaled 180.
inline pelm::Design pullString() {
    pelm::Design d;
    d.id = "string";
    d.pullType = pelm::Design::PullType::knob;
    d.fitScale = 1;
    d.artScale = 0.5;
    d.size = d.artSize = pelm::Size{40, 80};
    d.cordAnchor = {20, 80};
    d.pullAnchor = {20, 10};
    d.pullString = pelm::Design::PullString{10, 48};
    d.unscaledHang = 180;
    d.hangHeight = 60;
    d.objectHang = 30;
    d.maxDip = 10;
    d.topCord = d.defaultTopCord = 50;
    d.topCordMaxExtraPx = 240;
    return d;
}

// An object: the same art without a string, hang 30 of an unscaled 100, and a cord that follows the size.
inline pelm::Design object() {
    pelm::Design d = pullString();
    d.id = "object";
    d.pullType = pelm::Design::PullType::object;
    d.pullString.reset();
    d.unscaledHang = 100;
    d.hangHeight = d.objectHang = 30;
    d.maxDip = 20;
    d.cordFollowsSize = true;
    return d;
}

// A charm chain: an object with a knot at (20, 100) and the lemon's joint at 20, its top cord 30 % above
// the default.
inline pelm::Design chain() {
    pelm::Design d = object();
    d.id = "chain";
    d.cordFollowsSize = false;
    d.knot = pelm::Point{20, 100};
    d.chainJoints = pelm::Design::ChainJoints{50, 20};
    d.hangHeight = 50;
    d.maxDip = 5;
    d.topCord = 80;
    return d;
}

// A slot machine hanging on its chain: ring hole 20 pixels down, 10 of shortest chain, no top cord.
inline pelm::Design slot() {
    pelm::Design d = object();
    d.id = "slot";
    d.cordFollowsSize = false;
    pelm::SlotMachine::Spec spec;
    spec.layout.ringHole = {20, 20};
    spec.layout.shortestChain = 10;
    spec.layout.balls = {{4, 2, 3}, {4, 202, 3}};  // 200 pixels of lever travel
    d.slot = spec;
    d.topCord = 0;
    d.pullAll = pelm::Design::PullFeel{20, std::nullopt, 10};
    return d;
}

class LightTest : public ::testing::Test {
  protected:
    void SetUp() override { pelm::setCurrentSwingPreset(pelm::SwingPreset::natural); }
    void TearDown() override { pelm::setCurrentSwingPreset(pelm::SwingPreset::natural); }
};

}  // namespace lightfixture
