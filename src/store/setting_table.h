#pragma once

// The one table of settings: a row for each key with its stored type, what a reader gets for an absent or
// unreadable value, the value registered at launch, what the reset does with it, its bounds, and the older
// names and values the migration takes over. Nothing else states a setting's default or bounds: the
// store, its migration and reset, the settings panel and the light read them here. keys.h names every
// key, also those without a row of their own.

#include <QLatin1String>
#include <array>
#include <climits>
#include <optional>
#include <span>
#include <variant>

#include "platform/geometry.h"
#include "platform/value.h"
#include "store/keys.h"

namespace pelm::setting {

enum class Type { boolean, integer, number, text, strings, dictionary, data, date };

// What the reset does with a key.
enum class Reset {
    keeps,            // leaves it as it is
    writes,           // writes `Row::reset`
    removes,          // removes it
    writesPerDesign,  // writes a dictionary of `Row::reset` for each design it is given
};

// A value as a row gives it: none, a Bool, a whole number, a number or a text.
using Plain = std::variant<std::monostate, bool, std::int64_t, double, const char*>;

struct Bounds {
    double low;
    double high;
    // Within the bounds; a NaN becomes the lower one.
    double clamp(double value) const { return clampNumber(value, low, high); }
};

// An older stored value and what it reads as now; an empty `now`: the value is removed. `part` names
// what else the older value chose (for an older tab: the sub-page it showed).
struct OldValue {
    QLatin1String was;
    QLatin1String now;
    QLatin1String part{};
};

struct Row {
    QLatin1String key;
    Type type;
    // What a reader gets when the key is absent or unreadable; for a choice the raw name of the case.
    Plain fallback{};
    // The value the launch registers: it answers reads of the absent key and is never written.
    Plain registered{};
    Reset onReset = Reset::keeps;
    Plain reset{};
    std::optional<Bounds> bounds{};
    // Its presence in the stored settings marks an install of an earlier version.
    bool marksEarlierInstall = false;
    // Older keys whose presence the migration turns into a value of this one.
    std::span<const QLatin1String> oldNames{};
    // Older values of this key and what they read as now.
    std::span<const OldValue> oldValues{};
};

inline constexpr std::array<QLatin1String, 3> oldArtSizeNames{
    {QLatin1String("Size"), QLatin1String("SizeScale"), QLatin1String("BulbScale")}};
inline constexpr std::array<QLatin1String, 1> oldFairyLightsNames{{keys::BlinkingLights}};
inline constexpr std::array<OldValue, 1> oldFlickerSounds{{{QLatin1String("old"), QLatin1String()}}};
inline constexpr std::array<OldValue, 8> oldMenuTabs{{
    {QLatin1String("darkLight"), QLatin1String("pullAction"), QLatin1String("darkLight")},
    {QLatin1String("cord"), QLatin1String("lookFeel"), QLatin1String("cord")},
    {QLatin1String("glow"), QLatin1String("lookFeel"), QLatin1String("glow")},
    {QLatin1String("cordGlow"), QLatin1String("lookFeel"), QLatin1String("cord")},
    {QLatin1String("swing"), QLatin1String("lookFeel"), QLatin1String("swing")},
    {QLatin1String("size"), QLatin1String("lookFeel")},
    {QLatin1String("sound"), QLatin1String("soundBehaviour")},
    {QLatin1String("behaviour"), QLatin1String("soundBehaviour")},
}};

// ---- Pull actions and their options ----
inline constexpr Row pelmDoes{.key = keys::PelmDoes, .type = Type::strings, .marksEarlierInstall = true};
inline constexpr Row websiteAddress{.key = keys::WebsiteAddress, .type = Type::text};
inline constexpr Row openItemBookmark{.key = keys::OpenItemBookmark, .type = Type::data};
// Minutes of the Coffee timer; below the lower bound: until the next pull.
inline constexpr Row coffeeMinutes{.key = keys::CoffeeMinutes,
                                   .type = Type::integer,
                                   .fallback = std::int64_t{0},
                                   .bounds = Bounds{1, INT_MAX}};
inline constexpr Row pullShortcut{
    .key = keys::PullShortcut, .type = Type::dictionary, .onReset = Reset::removes};
inline constexpr Row reverse{
    .key = keys::Reverse, .type = Type::boolean, .fallback = false, .onReset = Reset::writes, .reset = true};
inline constexpr Row pictureLit{
    .key = keys::PictureLit, .type = Type::boolean, .fallback = true, .registered = true};

// ---- Design and look ----
inline constexpr Row design{.key = keys::Design,
                            .type = Type::text,
                            .onReset = Reset::writes,
                            .reset = "00-edison",
                            .marksEarlierInstall = true};
inline constexpr Row artSize{.key = keys::ArtSize,
                             .type = Type::text,
                             .onReset = Reset::writes,
                             .reset = "medium",
                             .marksEarlierInstall = true,
                             .oldNames = oldArtSizeNames};
// Percent of the normal size; when absent, the art size's: small, medium or large.
inline constexpr Row sizePercent{.key = keys::SizePercent,
                                 .type = Type::number,
                                 .fallback = 100.0,
                                 .onReset = Reset::writes,
                                 .reset = 100.0,
                                 .bounds = Bounds{50, 150}};
// The art size stored beside the percent for earlier versions: small below 75 percent, large from 125.
inline constexpr double smallArtBelow = 75;
inline constexpr double largeArtFrom = 125;
inline constexpr Row cordStyle{.key = keys::CordStyle,
                               .type = Type::text,
                               .fallback = "classic",
                               .onReset = Reset::writes,
                               .reset = "classic",
                               .marksEarlierInstall = true};
inline constexpr Row cordLengths{.key = keys::CordLengths,
                                 .type = Type::dictionary,
                                 .onReset = Reset::writesPerDesign,
                                 .reset = 50.0,
                                 .bounds = Bounds{0, 100},
                                 .marksEarlierInstall = true};
inline constexpr Row topCordLengths{.key = keys::TopCordLengths,
                                    .type = Type::dictionary,
                                    .onReset = Reset::writesPerDesign,
                                    .reset = 50.0,
                                    .bounds = Bounds{0, 100},
                                    .marksEarlierInstall = true};
inline constexpr Row pullSide{.key = keys::PullSide,
                              .type = Type::text,
                              .fallback = "right",
                              .onReset = Reset::writes,
                              .reset = "right",
                              .marksEarlierInstall = true};
inline constexpr Row hiddenPullCords{
    .key = keys::HiddenPullCords, .type = Type::strings, .onReset = Reset::removes};
inline constexpr Row glowSize{.key = keys::GlowSize,
                              .type = Type::text,
                              .fallback = "large",
                              .onReset = Reset::writes,
                              .reset = "medium",
                              .marksEarlierInstall = true};
inline constexpr Row slotPlacement{
    .key = keys::SlotPlacement, .type = Type::text, .fallback = "menuBar", .onReset = Reset::removes};
inline constexpr Row fairyLights{
    .key = keys::FairyLights, .type = Type::text, .fallback = "a", .oldNames = oldFairyLightsNames};
inline constexpr Row swing{.key = keys::Swing,
                           .type = Type::text,
                           .fallback = "natural",
                           .onReset = Reset::writes,
                           .reset = "natural"};
inline constexpr Row cordOffsetFromRight{.key = keys::CordOffsetFromRight, .type = Type::number};

// ---- Sound and behaviour ----
inline constexpr Row soundOn{.key = keys::SoundOn,
                             .type = Type::boolean,
                             .fallback = true,
                             .registered = true,
                             .onReset = Reset::writes,
                             .reset = true};
inline constexpr Row flickerSound{.key = keys::FlickerSound,
                                  .type = Type::text,
                                  .fallback = "c",
                                  .onReset = Reset::writes,
                                  .reset = "a",
                                  .marksEarlierInstall = true,
                                  .oldValues = oldFlickerSounds};
// The light's opacity while the pointer is away.
inline constexpr Row restingOpacity{.key = keys::RestingOpacity,
                                    .type = Type::number,
                                    .fallback = 0.5,
                                    .registered = 0.5,
                                    .onReset = Reset::writes,
                                    .reset = 0.75,
                                    .bounds = Bounds{0, 1},
                                    .marksEarlierInstall = true};
inline constexpr Row idleFlicker{.key = keys::IdleFlicker,
                                 .type = Type::boolean,
                                 .fallback = true,
                                 .registered = true,
                                 .onReset = Reset::writes,
                                 .reset = true};
inline constexpr Row clickMode{.key = keys::ClickMode,
                               .type = Type::boolean,
                               .fallback = false,
                               .registered = false,
                               .onReset = Reset::writes,
                               .reset = false,
                               .marksEarlierInstall = true};
inline constexpr Row alwaysStill{.key = keys::AlwaysStill,
                                 .type = Type::boolean,
                                 .fallback = false,
                                 .onReset = Reset::writes,
                                 .reset = false};
inline constexpr Row showInFullScreenApps{.key = keys::ShowInFullScreenApps,
                                          .type = Type::boolean,
                                          .fallback = false,
                                          .onReset = Reset::writes,
                                          .reset = false};

// ---- Settings panel ----
inline constexpr Row menuTab{
    .key = keys::MenuTab, .type = Type::text, .fallback = "pullAction", .oldValues = oldMenuTabs};
// The panel's scale; 0 or below: the scale of the menu size. The bounds are the small and the large size's,
// the reset the medium one's.
inline constexpr Row menuScale{.key = keys::MenuScale,
                               .type = Type::number,
                               .fallback = 0.0,
                               .onReset = Reset::writes,
                               .reset = 0.975,
                               .bounds = Bounds{0.8, 1.15}};
inline constexpr Row menuSize{.key = keys::MenuSize,
                              .type = Type::text,
                              .fallback = "medium",
                              .onReset = Reset::writes,
                              .reset = "medium"};

// ---- Onboarding ----
inline constexpr Row guideShown{.key = keys::GuideShown, .type = Type::boolean, .marksEarlierInstall = true};

// ---- Bookkeeping of the store itself ----
// An older key, read once by the fairy lights' migration and then removed.
inline constexpr Row blinkingLights{.key = keys::BlinkingLights, .type = Type::boolean, .registered = true};

// Every row, in the order the reset writes them; the rows the reset keeps follow.
inline constexpr std::array table{
    &design,
    &artSize,
    &sizePercent,
    &cordStyle,
    &cordLengths,
    &topCordLengths,
    &pullSide,
    &hiddenPullCords,
    &glowSize,
    &soundOn,
    &flickerSound,
    &restingOpacity,
    &clickMode,
    &idleFlicker,
    &alwaysStill,
    &showInFullScreenApps,
    &pullShortcut,
    &slotPlacement,
    &reverse,
    &swing,
    &menuSize,
    &menuScale,
    &pelmDoes,
    &websiteAddress,
    &openItemBookmark,
    &coffeeMinutes,
    &pictureLit,
    &fairyLights,
    &cordOffsetFromRight,
    &menuTab,
    &guideShown,
    &blinkingLights,
};

// Keys no version reads any more: removed at every launch before the registration, and after the
// migration has read what it takes over from them.
inline constexpr std::array<QLatin1String, 2> retiredBeforeRegistration{
    {QLatin1String("BulbShape"), QLatin1String("BulbColour")}};
inline constexpr std::array<QLatin1String, 9> retiredAfterMigration{
    {QLatin1String("CordLooseness"), QLatin1String("GlowLevel"), QLatin1String("Sway"),
     QLatin1String("SizeScale"), QLatin1String("BulbScale"), QLatin1String("CordLength"),
     keys::BlinkingLights, QLatin1String("Glow"), QLatin1String("Size")}};

// The row's value as stored; nothing for none.
std::optional<Value> stored(const Plain& plain);

// The parts of a row's value.
constexpr double number(const Plain& plain) {
    if (const auto* d = std::get_if<double>(&plain)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&plain)) return static_cast<double>(*i);
    return 0;
}
constexpr bool boolean(const Plain& plain) {
    const auto* b = std::get_if<bool>(&plain);
    return b && *b;
}
inline QLatin1String text(const Plain& plain) {
    const auto* t = std::get_if<const char*>(&plain);
    return t ? QLatin1String(*t) : QLatin1String();
}

// The case a row's text names, among `names`.
template <class Names>
auto choice(const Plain& plain, const Names& names) {
    return *names.named(QString(text(plain)));
}

}  // namespace pelm::setting
