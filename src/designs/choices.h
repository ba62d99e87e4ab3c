#pragma once

// The user's choices that shape a design, stored by their raw strings.

#include <atomic>

#include "platform/enum_names.h"

namespace pelm {

enum class SwingPreset { stiff, natural, loose };
enum class ArtSize { small, medium, large };
enum class GlowSize { small, medium, large };
enum class CordStyle { classic, black };
enum class SlotPlacement { menuBar, dock };

inline constexpr EnumNames<SwingPreset, 3> swingPresetNames{
    {{{SwingPreset::stiff, "stiff"}, {SwingPreset::natural, "natural"}, {SwingPreset::loose, "loose"}}}};
inline constexpr EnumNames<ArtSize, 3> artSizeNames{
    {{{ArtSize::small, "small"}, {ArtSize::medium, "medium"}, {ArtSize::large, "large"}}}};
inline constexpr EnumNames<GlowSize, 3> glowSizeNames{
    {{{GlowSize::small, "small"}, {GlowSize::medium, "medium"}, {GlowSize::large, "large"}}}};
inline constexpr EnumNames<CordStyle, 2> cordStyleNames{
    {{{CordStyle::classic, "classic"}, {CordStyle::black, "black"}}}};
inline constexpr EnumNames<SlotPlacement, 2> slotPlacementNames{
    {{{SlotPlacement::menuBar, "menuBar"}, {SlotPlacement::dock, "dock"}}}};

// The one swing preset of the program, written on the main thread when the user picks one and read by
// the geometry of designs and of the light, also off the main thread.
SwingPreset currentSwingPreset();
void setCurrentSwingPreset(SwingPreset preset);

// The height in points of the primary screen, 900 until first measured. Refreshed on the main thread;
// read as last measured anywhere else.
double primaryScreenHeight();
// Measures again when called on the main thread and there is a screen; gives the height either way.
double refreshPrimaryScreenHeight();
// Sets the cached height as if it had been measured: for tests without a screen.
void rememberPrimaryScreenHeight(double height);

}  // namespace pelm
