#include "store/pull_action.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

using A = PullAction;

}  // namespace

// Each action is read back as itself after a restart, and all of them are stored together, so that none
// turns into Fidget for want of its stored name.
TEST(PullAction, EveryActionComesBackAsItselfAfterARestart) {
    DefaultsFolder folder;
    PullActionSet all;
    for (std::size_t i = 0; i < pullActionCount; ++i) {
        const auto action = PullAction(i);
        const PullChoice& choice = choiceOf(action);
        ASSERT_EQ(choice.action, action);
        EXPECT_EQ(pullActionNames.raw(action), QString::fromLatin1(choice.storedName));
        all.insert(action);
        {
            auto defaults = folder.open();
            Settings(*defaults).setActions(PullActionSet{action});
        }
        auto reopened = folder.open();
        EXPECT_EQ(Settings(*reopened).actions(), PullActionSet{action}) << choice.storedName;
    }
    {
        auto defaults = folder.open();
        Settings(*defaults).setActions(all);
    }
    // Read as stored: the start-up's migration keeps Dark/Light alone of Dark/Light and music.
    QStringList names;
    for (const PullAction action : all) names << QString::fromLatin1(choiceOf(action).storedName);
    names.sort();
    EXPECT_EQ(folder.open()->value(keys::PelmDoes)->strings(), names);
}

// Where several tiles are chosen the first decides what the light shows; a set no tile stands for alone
// is treated as Fidget.
TEST(PullAction, TheFirstChosenTileDecidesTheLight) {
    const std::pair<PullActionSet, LitWhileChosen> cases[] = {
        {{}, LitWhileChosen::ownState},
        {{A::darkLight}, LitWhileChosen::desktopMode},
        {{A::darkLight, A::music}, LitWhileChosen::desktopMode},
        {{A::darkLight, A::coffee}, LitWhileChosen::desktopMode},
        {{A::coffee}, LitWhileChosen::keepAwake},
        {{A::coffee, A::music}, LitWhileChosen::ownState},
        {{A::coffee, A::website}, LitWhileChosen::ownState},
        {{A::music}, LitWhileChosen::ownState},
        {{A::website}, LitWhileChosen::ownState},
    };
    for (const auto& [actions, lit] : cases) {
        QStringList names;
        for (const A action : actions) names << pullActionNames.raw(action);
        EXPECT_EQ(litWhileChosen(actions), lit) << names.join(',').toStdString();
    }
    EXPECT_EQ(&leadingChoice({A::coffee, A::website}), &fidgetChoice());
}
