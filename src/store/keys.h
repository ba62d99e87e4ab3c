#pragma once

// Every key of the user defaults, in one list; keys read directly elsewhere are named here too, so that
// this file is the whole list. Each setting's type, default, reset, bounds and older names are its row in
// setting_table.h.

#include <QLatin1String>

namespace pelm::keys {

// Pull actions and their options
inline constexpr QLatin1String PelmDoes{"PelmDoes"};
inline constexpr QLatin1String WebsiteAddress{"WebsiteAddress"};
inline constexpr QLatin1String OpenItemBookmark{"OpenItemBookmark"};
inline constexpr QLatin1String CoffeeMinutes{"CoffeeMinutes"};
inline constexpr QLatin1String PullShortcut{"PullShortcut"};
inline constexpr QLatin1String MusicPermissionAsked{"MusicPermissionAsked"};
inline constexpr QLatin1String Reverse{"Reverse"};
inline constexpr QLatin1String PictureLit{"PictureLit"};

// Design and look
inline constexpr QLatin1String Design{"Design"};
inline constexpr QLatin1String SizePercent{"SizePercent"};
inline constexpr QLatin1String ArtSize{"ArtSize"};
inline constexpr QLatin1String CordStyle{"CordStyle"};
inline constexpr QLatin1String GlowSize{"GlowSize"};
inline constexpr QLatin1String CordLengths{"CordLengths"};
inline constexpr QLatin1String TopCordLengths{"TopCordLengths"};
inline constexpr QLatin1String HiddenPullCords{"HiddenPullCords"};
inline constexpr QLatin1String PullSide{"PullSide"};
inline constexpr QLatin1String SlotPlacement{"SlotPlacement"};
inline constexpr QLatin1String FairyLights{"FairyLights"};
inline constexpr QLatin1String Swing{"Swing"};
inline constexpr QLatin1String CordOffsetFromRight{"CordOffsetFromRight"};

// Sound and behaviour
inline constexpr QLatin1String SoundOn{"SoundOn"};
inline constexpr QLatin1String FlickerSound{"FlickerSound"};
inline constexpr QLatin1String RestingOpacity{"RestingOpacity"};
inline constexpr QLatin1String IdleFlicker{"IdleFlicker"};
inline constexpr QLatin1String ClickMode{"ClickMode"};
inline constexpr QLatin1String AlwaysStill{"AlwaysStill"};
inline constexpr QLatin1String ShowInFullScreenApps{"ShowInFullScreenApps"};

// Wallpapers
inline constexpr QLatin1String WallpaperDark{"WallpaperDark"};
inline constexpr QLatin1String WallpaperLight{"WallpaperLight"};
inline constexpr QLatin1String WallpaperAllScreens{"WallpaperAllScreens"};
inline constexpr QLatin1String WallpaperOriginal{"WallpaperOriginal"};

// Settings panel
inline constexpr QLatin1String MenuTab{"MenuTab"};
inline constexpr QLatin1String MenuScale{"MenuScale"};
inline constexpr QLatin1String MenuSize{"MenuSize"};

// Onboarding and updates
inline constexpr QLatin1String GuideShown{"GuideShown"};
inline constexpr QLatin1String TourDone{"TourDone"};
inline constexpr QLatin1String LastRunBuild{"LastRunBuild"};
inline constexpr QLatin1String WhatsNewUnseen{"WhatsNewUnseen"};
inline constexpr QLatin1String WhatsNewOpens{"WhatsNewOpens"};
inline constexpr QLatin1String UpdatesAutoChecksOff{"UpdatesAutoChecksOff"};
inline constexpr QLatin1String UpdateCardHiddenUntil{"UpdateCardHiddenUntil"};

// Bookkeeping of the store itself
inline constexpr QLatin1String DefaultsRound{"DefaultsRound"};
inline constexpr QLatin1String MovedFromOldAppID{"MovedFromOldAppID"};
inline constexpr QLatin1String BlinkingLights{"BlinkingLights"};

}  // namespace pelm::keys
