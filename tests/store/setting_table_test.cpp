/*
 * Checks the declared table of settings against itself and against the enums it refers to, without
 * opening any settings file. One test walks every row and holds its plain values to the row's type
 * and its reset to the row's bounds. Another looks up the names the choice rows give in the name
 * tables of their enums, and ties the menu sizes to the scale's bounds. The last pins the steps
 * between size percents and art sizes.
 */
#include <gtest/gtest.h>

#include <set>

#include "store/setting_table.h"
#include "store/settings.h"

using namespace pelm;
using setting::Type;

namespace {

// The types not listed here answer false, so a row of such a type fails if it declares a plain
// fallback, a registered value or a written reset.
bool hasType(const Value& value, Type type) {
    switch (type) {
        case Type::boolean:
            return value.isBool();
        case Type::integer:
            return value.isInteger();
        case Type::number:
            return value.isNumber();
        case Type::text:
            return value.isText();
        default:
            return false;
    }
}

}  // namespace

TEST(SettingTable, EveryRowIsWholeAndKeepsToItsTypeAndBounds) {
    std::set<QString> keys;
    for (const setting::Row* row : setting::table) {
        const QString key = row->key;
        SCOPED_TRACE(key.toStdString());
        // insert reports false when the key is already in the set, which is how two rows for one
        // key are caught.
        EXPECT_TRUE(keys.insert(key).second) << "a key with two rows";
        // Either value may be left undeclared; stored then gives nothing and there is no type to
        // check.
        for (const auto* plain : {&row->fallback, &row->registered}) {
            if (auto value = setting::stored(*plain)) {
                EXPECT_TRUE(hasType(*value, row->type));
            }
        }
        const auto reset = setting::stored(row->reset);
        // Holds in both directions: a row that writes on reset needs a value to write, and a row
        // that does not write must not declare one.
        EXPECT_EQ(reset.has_value(),
                  row->onReset == setting::Reset::writes || row->onReset == setting::Reset::writesPerDesign);
        if (!reset) continue;
        // A per-design reset is not held to the row's type, but its bounds are still checked
        // below.
        if (row->onReset == setting::Reset::writes) {
            EXPECT_TRUE(hasType(*reset, row->type));
        }
        if (row->bounds) {
            // A row with both bounds and a reset must have a number as its reset, since the result
            // is used unchecked. Clamping leaves a number unchanged only if it lies within the
            // bounds.
            const double number = *reset->number();
            EXPECT_EQ(row->bounds->clamp(number), number) << "a reset outside the bounds";
        }
    }
}

TEST(SettingTable, TheChoicesItNamesAreCasesOfTheirTypes) {
    // Generic because each name table has a type of its own. Rows without a name in a field are
    // passed over.
    const auto names = [](const auto& cases, const setting::Row& row) {
        SCOPED_TRACE(QString(row.key).toStdString());
        for (const auto* plain : {&row.fallback, &row.reset}) {
            const QLatin1String text = setting::text(*plain);
            if (!text.isEmpty()) {
                EXPECT_TRUE(cases.named(QString(text))) << text.data();
            }
        }
    };
    names(cordStyleNames, setting::cordStyle);
    names(glowSizeNames, setting::glowSize);
    names(slotPlacementNames, setting::slotPlacement);
    names(swingPresetNames, setting::swing);
    names(artSizeNames, setting::artSize);
    names(menuSizeNames, setting::menuSize);
    names(menuTabNames, setting::menuTab);
    names(Settings::fairyLightsNames, setting::fairyLights);
    names(Settings::flickerSoundNames, setting::flickerSound);
    // An old tab name is only of use if the name it now maps to exists.
    for (const auto& old : setting::menuTab.oldValues) EXPECT_TRUE(menuTabNames.named(QString(old.now)));
    // The menu sizes' scales span the scale's bounds, the medium one its reset.
    EXPECT_EQ(menuSizeScale(MenuSize::small), setting::menuScale.bounds->low);
    EXPECT_EQ(menuSizeScale(MenuSize::large), setting::menuScale.bounds->high);
    // Compared as stored values, without tolerance: 0.975 must be the same double in both places.
    EXPECT_EQ(Value(menuSizeScale(MenuSize::medium)), setting::stored(setting::menuScale.reset));
}

// The art size stored beside a percent for earlier versions, and the percent it reads as again.
TEST(ArtSizes, APercentFallsInItsArtSizeAndComesBackAsItsPercent) {
    // Each step starts at its own value: 74.9 is still small, 75 is medium. The way back is
    // coarse, so 60 returns as 50 and 110 as 100.
    const std::pair<double, double> cases[] = {{50, 50},   {60, 50},     {74.9, 50}, {75, 100},
                                               {110, 100}, {124.9, 100}, {125, 150}, {150, 150}};
    for (const auto& [percent, back] : cases)
        EXPECT_EQ(Settings::percentOf(Settings::artSizeOf(percent)), back) << percent;
}
