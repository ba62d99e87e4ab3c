#pragma once

// The one settings store over the user defaults. It keeps no state of its own: every accessor reads or
// writes the defaults each time, and every reader falls back to a fixed value for a missing, mistyped or
// out-of-range entry.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <set>

#include "designs/choices.h"
#include "platform/enum_names.h"
#include "store/pull_action.h"

namespace pelm {

class UserDefaults;
struct Design;

enum class MenuSize { small, medium, large };
enum class MenuTab { pullAction, design, lookFeel, soundBehaviour, guide };

inline constexpr EnumNames<MenuSize, 3> menuSizeNames{
    {{{MenuSize::small, "small"}, {MenuSize::medium, "medium"}, {MenuSize::large, "large"}}}};
inline constexpr EnumNames<MenuTab, 5> menuTabNames{{{{MenuTab::pullAction, "pullAction"},
                                                      {MenuTab::design, "design"},
                                                      {MenuTab::lookFeel, "lookFeel"},
                                                      {MenuTab::soundBehaviour, "soundBehaviour"},
                                                      {MenuTab::guide, "guide"}}}};

double menuSizeScale(MenuSize size);
// The tabs in sidebar order.
const std::array<MenuTab, 5>& menuTabOrder();
// A stored or older tab name; nothing for a name no tab ever had.
std::optional<MenuTab> menuTabNamed(QStringView name);
// What else an older tab name showed beside its tab (a sub-page, or "darkLight" on the Pull Action
// page); nothing for any other name.
std::optional<QString> menuTabPart(QStringView name);

class Settings {
  public:
    // The pull actions and their stored names are declared in store/pull_action.h.
    using Action = PullAction;
    using Actions = PullActionSet;
    enum class FairyLights { off, a, b };
    enum class FlickerSound { a, b, c };

    static constexpr const auto& actionNames = pullActionNames;
    static constexpr EnumNames<FairyLights, 3> fairyLightsNames{
        {{{FairyLights::off, "off"}, {FairyLights::a, "a"}, {FairyLights::b, "b"}}}};
    static constexpr EnumNames<FlickerSound, 3> flickerSoundNames{
        {{{FlickerSound::a, "a"}, {FlickerSound::b, "b"}, {FlickerSound::c, "c"}}}};

    // The design ids a first install gives cord lengths to.
    static const QStringList& firstInstallDesigns();
    static constexpr int defaultsRound = 17;
    static constexpr const char* oldAppID = "works.brindle.Pelm";

    // Brings what is stored up to date (migration, registration, first-install defaults) before anything
    // reads it.
    explicit Settings(UserDefaults& defaults);

    UserDefaults& defaults() const { return defaults_; }

    // Writes the default of every look, sound and behaviour key; cord lengths for the given designs.
    void resetToDefaults(const QStringList& designIDs);

    // Pull actions: nothing when none are saved (readers then use {darkLight}); the empty set is Fidget.
    std::optional<Actions> actions() const;
    void setActions(const std::optional<Actions>& actions);

    std::optional<QString> designID() const;
    // Passing nothing removes the key.
    void setDesignID(const std::optional<QString>& id);

    double sizePercent() const;
    void setSizePercent(double percent);
    // The art size a percent falls in, and the percent an art size stands for.
    static ArtSize artSizeOf(double percent);
    static double percentOf(ArtSize size);
    CordStyle cordStyle() const;
    GlowSize glowSize() const;
    std::optional<double> cordLength(const QString& designID) const;
    std::optional<double> topCordLength(const QString& designID) const;
    void setCordLength(const QString& designID, double percent);
    void setTopCordLength(const QString& designID, double percent);
    void setPullCordShown(const QString& designID, bool shown);
    QStringList hiddenPullCords() const;
    bool pullSideLeft() const;
    void setPullSideLeft(bool left);
    SlotPlacement slotPlacement() const;
    FairyLights fairyLights() const;
    SwingPreset swing() const;
    FlickerSound flickerSound() const;
    MenuSize menuSize() const;
    // The panel's chosen scale: "MenuScale" within its bounds, or the menu size's scale where none above 0
    // is stored.
    double menuScale() const;
    void setMenuScale(double scale);
    void setMenuTab(MenuTab tab);
    // Where the light hangs: "CordOffsetFromRight", else half the caption's content width plus 8, rounded up.
    double cordOffsetFromRight(double captionContentWidth) const;
    // The light's opacity while the pointer is away, within 0 to 1.
    double restingOpacity() const;

    // The Coffee timer's minutes; nothing: until the next pull.
    std::optional<int> coffeeMinutes() const;

    std::optional<QString> wallpaperPath(bool dark) const;
    // Passing nothing removes the key.
    void setWallpaperPath(const std::optional<QString>& path, bool dark);

    std::optional<std::int64_t> lastRunBuild() const;
    QStringList whatsNewUnseen() const;
    void setWhatsNewUnseen(const QStringList& ids);

    // A copy of a loaded design with the user's choices applied (size, cord style, glow, cord lengths, pull
    // side, hidden pull cord, slot placement). Pass the design as loaded, never a configured copy.
    // Any thread; off the main thread it uses the last measured screen height.
    Design configured(const Design& design) const;

    // The address a website pull opens for what the user typed; nothing when it is no usable address.
    static std::optional<QUrl> websiteURL(const QString& text);
    // The longest address taken, in characters: about what web servers take in a request by default, and
    // far more than any page's address needs.
    static constexpr int longestWebsiteAddress = 8192;
    // The item an open-item pull opens; a moved item's bookmark is renewed.
    std::optional<QString> openItemPath() const;

  private:
    void migrate();
    void moveFromOldAppID();
    std::optional<double> dictionaryEntry(QLatin1String key, const QString& designID) const;
    void setDictionaryEntry(QLatin1String key, const QString& designID, double percent);

    UserDefaults& defaults_;
};

// The actions readers use when none are saved.
Settings::Actions actionsOrDefault(const std::optional<Settings::Actions>& actions);

}  // namespace pelm
