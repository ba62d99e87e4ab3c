#include "platform/click_counter.h"

#include <gtest/gtest.h>

using namespace pelm;

TEST(ClickCounter, CountsARunOfPressesSoonAndNearWithOneButton) {
    struct Press {
        PointerButton button;
        Point at;
        std::uint64_t time;
        int count;
    };
    const Press presses[] = {
        {PointerButton::left, {10, 10}, 1000, 1},
        {PointerButton::left, {12, 11}, 1300, 2},   // soon and near
        {PointerButton::left, {12, 11}, 1700, 3},   // the interval counts from the last press
        {PointerButton::left, {12, 11}, 2300, 1},   // too late
        {PointerButton::left, {30, 11}, 2400, 1},   // too far
        {PointerButton::right, {30, 11}, 2500, 1},  // another button
        {PointerButton::right, {30, 11}, 2600, 2},
        {PointerButton::right, {30, 11}, 100, 1},  // the time stamps wrapped
    };
    ClickCounter counter(400, 5);
    for (const Press& p : presses) EXPECT_EQ(counter.press(p.button, p.at, p.time), p.count) << p.time;
}
