#pragma once

// Where a pull action is declared. Each choice of the Pull action page has one row here: what it is
// stored as, its tile, when its tile counts as chosen, what it needs, whether it runs alone and what the
// light shows while it is the choice. The store, the page, the pull and the harness all read this table;
// what a pull does for each action, and its lines in the pull log's head, are switches over the actions
// in light/pull_actions.cpp, which the compiler checks for every action.
//
// Adding an action: its case in PullAction, its row in pullChoices (at its place among the tiles), its
// cases in the switches of light/pull_actions.cpp, and its service in the one list of them
// (light/pull_services.h: a member, and the desktop's own made in PullServices::desktop).

#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <set>

#include "platform/enum_names.h"

namespace pelm {

// A pull runs the chosen actions in this order (an action that runs alone, alone).
enum class PullAction { darkLight, music, coffee, website, openItem };
inline constexpr std::size_t pullActionCount = std::size_t(PullAction::openItem) + 1;

using PullActionSet = std::set<PullAction>;

// The picture on a tile; the page draws each.
enum class ActionIcon { halfCircle, playPause, fidget, coffee, globe, openOutward };

// When a choice's tile counts as chosen for the stored set of actions.
enum class ChosenWhen {
    inTheSet,  // whenever its action is among the chosen
    alone,     // only when its action is the whole set
    noAction,  // when the set is empty (Fidget)
};

// What the light shows while a choice leads the set.
enum class LitWhileChosen {
    desktopMode,  // the desktop's mode, through Reverse
    keepAwake,    // lit while Coffee keeps the computer awake
    ownState,     // its own lit state, kept as "PictureLit" across launches
};

struct PullChoice {
    // Nothing for Fidget, the empty set.
    std::optional<PullAction> action;
    // The entry in "PelmDoes"; Fidget's is the marker that stands for the empty set.
    const char* storedName;
    // The tile: its caption (also its tool tip), picture, accessible name and hint.
    const char* title;
    ActionIcon icon;
    const char* accessibleName;
    const char* hint;
    ChosenWhen chosenWhen;
    // The line under the tiles that says what the choice needs.
    const char* permissionNote;
    // Runs without the light's flip and without the other chosen actions.
    bool runsAlone;
    LitWhileChosen lit;

    bool chosenIn(const PullActionSet& actions) const {
        switch (chosenWhen) {
            case ChosenWhen::inTheSet:
                return actions.count(*action) > 0;
            case ChosenWhen::alone:
                return actions == PullActionSet{*action};
            case ChosenWhen::noAction:
                return actions.empty();
        }
        return false;
    }
    // The set a press on its tile chooses.
    PullActionSet set() const { return action ? PullActionSet{*action} : PullActionSet{}; }
    // Its name in the harness's pictures and steps: the stored name in lower case.
    QString pictureName() const { return QString::fromLatin1(storedName).toLower(); }
};

// In the order of the page's tiles, left to right and top to bottom. Where more than one tile is chosen,
// the first decides the permission note and the light.
inline constexpr std::array<PullChoice, 6> pullChoices{{
    {PullAction::darkLight, "darkLight", "Dark & Light", ActionIcon::halfCircle, "Switch Dark and Light mode",
     "A pull switches your desktop between Light and Dark Mode", ChosenWhen::inTheSet, "Needs nothing.",
     false, LitWhileChosen::desktopMode},
    {PullAction::music, "music", "Music", ActionIcon::playPause, "Play and pause music",
     "A pull presses your computer's Play/Pause key", ChosenWhen::inTheSet,
     "Music needs nothing to press your computer's Play/Pause key.", false, LitWhileChosen::ownState},
    {std::nullopt, "fidget", "Fidget", ActionIcon::fidget, "Just a fidget toy",
     "A pull changes nothing on your computer", ChosenWhen::noAction,
     "Needs nothing. A pull just flips the light.", false, LitWhileChosen::ownState},
    {PullAction::coffee, "coffee", "Coffee", ActionIcon::coffee, "Coffee: keep the computer awake",
     "A pull keeps your computer and its screen awake; pull again to let it sleep", ChosenWhen::alone,
     "Needs nothing. Keeps your computer awake until the next pull.", true, LitWhileChosen::keepAwake},
    {PullAction::website, "website", "Open Website", ActionIcon::globe, "Open a website",
     "A pull flips the light and opens your website", ChosenWhen::alone,
     "Needs nothing. A pull flips the light and opens your website.", false, LitWhileChosen::ownState},
    {PullAction::openItem, "openItem", "Open Any App/File", ActionIcon::openOutward,
     "Open any app, file or folder", "A pull flips the light and opens the app, file or folder you choose",
     ChosenWhen::alone, "Needs nothing. A pull flips the light and opens your choice, like a double-click.",
     false, LitWhileChosen::ownState},
}};

namespace detail {

constexpr bool sameText(const char* a, const char* b) {
    if (!a || !b) return a == b;
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// Every action has exactly one row, one row has no action (Fidget), every row says all it must, and no
// two rows share a stored name.
constexpr bool pullChoicesComplete() {
    std::size_t fidgets = 0;
    std::array<std::size_t, pullActionCount> rows{};
    for (const PullChoice& choice : pullChoices) {
        if (choice.action) {
            if (std::size_t(*choice.action) >= pullActionCount) return false;
            if (choice.chosenWhen == ChosenWhen::noAction) return false;
            ++rows[std::size_t(*choice.action)];
        } else {
            if (choice.chosenWhen != ChosenWhen::noAction) return false;
            ++fidgets;
        }
        for (const char* text :
             {choice.storedName, choice.title, choice.accessibleName, choice.hint, choice.permissionNote})
            if (!text || !*text) return false;
        for (const PullChoice& other : pullChoices)
            if (&other != &choice && sameText(other.storedName, choice.storedName)) return false;
    }
    for (std::size_t count : rows)
        if (count != 1) return false;
    return fidgets == 1;
}

constexpr EnumNames<PullAction, pullActionCount> storedActionNames() {
    EnumNames<PullAction, pullActionCount> names{};
    std::size_t next = 0;
    for (const PullChoice& choice : pullChoices)
        if (choice.action) names.cases[next++] = {*choice.action, choice.storedName};
    return names;
}

}  // namespace detail

static_assert(detail::pullChoicesComplete(),
              "every pull action needs one whole row in pullChoices, and Fidget one row without an action");

// The stored names of the actions, as "PelmDoes" holds them.
inline constexpr EnumNames<PullAction, pullActionCount> pullActionNames = detail::storedActionNames();

constexpr const PullChoice& choiceOf(PullAction action) {
    for (const PullChoice& choice : pullChoices)
        if (choice.action == action) return choice;
    return pullChoices[0];  // not reached: the table has a row for every action
}

constexpr const PullChoice& fidgetChoice() {
    for (const PullChoice& choice : pullChoices)
        if (!choice.action) return choice;
    return pullChoices[0];  // not reached: the table has a row for Fidget
}

// The first tile chosen for the set; Fidget's when none is (a combination no tile stands for alone).
inline const PullChoice& leadingChoice(const PullActionSet& actions) {
    for (const PullChoice& choice : pullChoices)
        if (choice.chosenIn(actions)) return choice;
    return fidgetChoice();
}

// What the light shows while these actions are chosen.
inline LitWhileChosen litWhileChosen(const PullActionSet& actions) {
    return leadingChoice(actions).lit;
}

// The note under the tiles for these actions.
inline QString permissionNote(const PullActionSet& actions) {
    return QString::fromUtf8(leadingChoice(actions).permissionNote);
}

}  // namespace pelm
