#pragma once

// What is new in each build: the controls that the settings panel marks with an arrow after an update.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "store/settings.h"

namespace pelm {

class Bundle;

class WhatsNew {
  public:
    struct Item {
        QString id;  // stored in the user defaults
        MenuTab tab;
        std::optional<QString> part;  // the control or sub-page on that tab
        friend bool operator==(const Item&, const Item&) = default;
    };

    static const std::map<std::int64_t, std::vector<Item>>& table();
    static std::vector<Item> allItems();
    // The bundle's "CFBundleVersion" as a whole number; 0 when it is missing or no number.
    static std::int64_t currentBuild(const Bundle& bundle);
    static std::int64_t currentBuild();
    // The items of the highest build of the table up to `build`.
    static std::vector<Item> itemsForBuild(std::int64_t build);
    // The items of every build after `from` up to `to`, in build order.
    static std::vector<Item> itemsBetween(std::int64_t from, std::int64_t to);
};

}  // namespace pelm
