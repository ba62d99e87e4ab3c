/*
 * Answers which items count as new from one fixed table, sorted by build number. The lookups read
 * it by key, either for the nearest build at or below a number or for a range of builds. The
 * bundle supplies the current build, and the 0 that stands for an unreadable version lies below
 * every key, so it matches no entry.
 */
#include "onboarding/whats_new.h"

#include <cstdint>
#include <iterator>

#include "platform/arguments.h"
#include "platform/bundle.h"
#include "platform/user_defaults.h"
#include "store/keys.h"

namespace pelm {

const std::map<std::int64_t, std::vector<WhatsNew::Item>>& WhatsNew::table() {
    static const std::map<std::int64_t, std::vector<Item>> items{
        {20,
         {{QStringLiteral("pullAction.darkLight"), MenuTab::pullAction, QStringLiteral("darkLight")},
          {QStringLiteral("lookFeel.size"), MenuTab::lookFeel, QStringLiteral("size")},
          // Build 21 changed the shortcut again, under an id of its own, so that both can be new.
          {QStringLiteral("pullAction.pullShortcut.20"), MenuTab::pullAction, QStringLiteral("pullShortcut")},
          {QStringLiteral("guide.fullScreen"), MenuTab::guide, QStringLiteral("fullScreen")}}},
        {21,
         {{QStringLiteral("pullAction.pullShortcut"), MenuTab::pullAction, QStringLiteral("pullShortcut")},
          {QStringLiteral("pullAction.reverse"), MenuTab::pullAction, QStringLiteral("reverse")}}},
    };
    return items;
}

std::vector<WhatsNew::Item> WhatsNew::allItems() {
    return itemsBetween(INT64_MIN, INT64_MAX);
}

std::int64_t WhatsNew::currentBuild(const Bundle& bundle) {
    auto value = bundle.info(QStringLiteral("CFBundleVersion"));
    if (!value || !value->text()) return 0;
    return parseCount(*value->text()).value_or(0);
}

std::int64_t WhatsNew::currentBuild() {
    return currentBuild(Bundle::main());
}

std::vector<WhatsNew::Item> WhatsNew::itemsForBuild(std::int64_t build) {
    // upper_bound gives the first build above `build`, so the wanted one stands just before it: 25
    // steps back to 21, while 19 lands on the beginning and gives nothing.
    auto it = table().upper_bound(build);
    if (it == table().begin()) return {};
    return std::prev(it)->second;
}

std::vector<WhatsNew::Item> WhatsNew::itemsBetween(std::int64_t from, std::int64_t to) {
    std::vector<Item> items;
    for (const auto& [build, entries] : table()) {
        // From 20 to 21 gives only the items of 21, so ranges that meet at a build never repeat
        // its items.
        if (build > from && build <= to) items.insert(items.end(), entries.begin(), entries.end());
    }
    return items;
}

}  // namespace pelm
