// The pull runners on the whole pull engine, on a clock the test advances: what they print and leave
// behind.

#include <gtest/gtest.h>

#include "../light/controller_rig.h"
#include "../light/light_fixture.h"
#include "harness/scripted_pulls.h"
#include "harness/self_test.h"
#include "platform/user_defaults.h"
#include "store/keys.h"

using namespace pelm;
using lightfixture::ControllerRig;

namespace {

class PullRunnersTest : public lightfixture::LightTest {};

// The designs differ in nothing but their id, so the id alone tells which one is shown.
Design named(const char* id) {
    Design design = lightfixture::pullString();
    design.id = id;
    return design;
}

}  // namespace

TEST_F(PullRunnersTest, SelfTestWrapsThroughTheDesignsAndReportsEachSettle) {
    // The rig starts on b in the middle of the list, so three steps give c, a, b and pass the end
    // of the list once.
    ControllerRig rig(named("b"), {named("a"), named("b"), named("c")});
    std::vector<QString> shown;
    ::testing::internal::CaptureStdout();
    harness::startSelfTest(*rig.controller, 3, true);
    // The pulls come 1.6 s apart, so each run of that length takes in one of them. The fourth run,
    // after the loop, lets the self-test print its summary.
    for (int tick = 1; tick <= 3; ++tick) {
        rig.run(1.6);
        shown.push_back(rig.view->design().id);
    }
    rig.run(1.6);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown, (std::vector<QString>{"c", "a", "b"}));
    // The third step lands on b again, and the stored setting agrees with the design on screen.
    EXPECT_EQ(rig.settings->designID(), "b");
    EXPECT_EQ(rig.logged("pull").size(), 3);
    // Each release swings on for longer than the 1.6 s between pulls.
    EXPECT_NE(printed.find("Pelmlight self-test: finished. no releases settled"), std::string::npos)
        << printed;
}

TEST_F(PullRunnersTest, SelfTestClicksInClickModeAndTimesEachSettle) {
    ControllerRig rig(lightfixture::pullString());
    // The setting is written before relayout, and both come before the self-test starts, so that
    // its pulls already happen in click mode.
    rig.settings->defaults().set(keys::ClickMode, Value(true));
    rig.controller->relayout();
    ::testing::internal::CaptureStdout();
    harness::startSelfTest(*rig.controller, 2, false);
    rig.run(3 * 1.6);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rig.logged("pull").size(), 2);
    // The text stops at "min 0.", which asks only that the shortest settle took less than a second
    // and leaves the exact time open.
    EXPECT_NE(printed.find(
                  "Pelmlight self-test: finished. 2 of 2 releases came fully to rest before the next pull; "
                  "settle time min 0."),
              std::string::npos)
        << printed;
}

TEST_F(PullRunnersTest, ScriptedPullsGoOnPastAMalformedPullAndCountNothing) {
    ControllerRig rig(lightfixture::pullString());
    ::testing::internal::CaptureStdout();
    // A lone 7 is malformed, and the run must go on to the second pull, with its hold of 0.2 s and
    // wait of 3 s.
    harness::runScriptedPulls(*rig.controller, "7;0,200,0.2,3");
    // The 5.55 s in all must cover the second pull's hold and wait, or the closing line would not
    // be printed yet.
    rig.run(2.0 + 0.45 + 3.1);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Pelmlight scripted pull 1: malformed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Pelmlight scripted pull 2 (0 sideways, 200 down): least handle room "),
              std::string::npos)
        << printed;
    // Nowhere in the output may a pull be unsettled: the 3 s wait is long enough for this one to
    // come to rest.
    EXPECT_EQ(printed.find("not settled"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Pelmlight scripted pulls: done"), std::string::npos) << printed;
    // Scripted pulls leave no entry in the pull log, whereas the self-test above logs each of its
    // own.
    EXPECT_TRUE(rig.logged("pull").isEmpty());
}

// A run is kept until the next one replaces it: by then its controller may be gone (as at exit), and
// replacing it must not reach into that controller.
TEST_F(PullRunnersTest, ARunThatOutlivedItsControllerIsReplacedWithoutTouchingIt) {
    for (const bool scripted : {false, true}) {
        ::testing::internal::CaptureStdout();
        // The rig lives for one pass only. When the second pass starts its run, the first run is
        // still kept but its controller is already destroyed, which is the case under test.
        for (int run = 0; run < 2; ++run) {
            ControllerRig rig(lightfixture::pullString());
            if (scripted) {
                harness::runScriptedPulls(*rig.controller, "0,200,0.2,3");
            } else {
                harness::startSelfTest(*rig.controller, 1, false);
            }
            // The script waits 3 s after its pull, so at 2.5 s the scripted run is still under way
            // when its rig goes.
            rig.run(2.5);
            // In the second pass this also shows that replacing the old run left the new
            // controller's frame callback in place.
            EXPECT_TRUE(rig.controller->onFrame) << "run " << run;
        }
        ::testing::internal::GetCapturedStdout();
    }
}
