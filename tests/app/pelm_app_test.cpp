#include "app/pelm_app.h"

#include <gtest/gtest.h>

using namespace pelm;

TEST(PelmApp, ATestRunIsAnySwitchButTheFewThatOnlyShapeOnboarding) {
    const std::pair<QStringList, bool> cases[] = {
        {{"/usr/lib/pelmlight/pelmlight"}, false},
        {{"pelmlight", "--appearance", "dark"}, false},
        {{"pelmlight", "--log-music"}, false},
        {{"pelmlight", "--reset-onboarding", "--welcome", "--fake-first-install", "--fake-update-from", "19"},
         false},
        {{"pelmlight", "-psn_0_12345"}, false},
        {{"--self-test-pulls"}, false},  // the program's path never counts
        {{"pelmlight", "--self-test-pulls", "3"}, true},
        {{"pelmlight", "--"}, true},
        {{"pelmlight", "--anything"}, true},
        {{"pelmlight", "--measure-load=1"}, true},
        {{"pelmlight", "--appearance", "--quit-at", "1"}, true},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(PelmApp::isTestRun(args), expected) << args.join(' ').toStdString();
}
