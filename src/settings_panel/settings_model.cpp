// The model's creation, its relayout-on-change setters, what it offers the panel's frame, and the reading
// of every mirror from the store and the light.

#include "settings_panel/settings_model.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "light/pull_controller.h"
#include "onboarding/updates.h"
#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "settings_panel/key_monitor.h"
#include "settings_panel/pages/pages.h"
#include "settings_panel/tour_strip.h"
#include "store/keys.h"
#include "store/setting_table.h"
#include "store/web_addresses.h"
#include "system/picture_file.h"
#include "system/wallpaper.h"

namespace pelm {

namespace {

// Real mirrors are republished only for a change a control could show.
constexpr double reloadTolerance = 0.001;
constexpr int wallpaperThumbPixels = 160;
constexpr int itemIconPixels = 64;

// A real mirror is republished only when the new value lies further than the tolerance from what
// the mirror now holds. With a tolerance of 0.001, a mirror at 0.5 ignores 0.5005 and takes 0.502.
// The comparison is with the published value, not the last one read, so small steps add up until
// one of them gets through. A NaN compares false and is dropped.
void setIfMoved(Published<double>& mirror, double value, double tolerance) {
    if (std::abs(mirror() - value) > tolerance) mirror.set(value);
}

// What the file manager calls the item: a launcher's own name, else the file's name.
QString displayName(const QFileInfo& info) {
    // The suffix is the text after the last dot and is matched in lower case only. A launcher
    // without a name, or one that cannot be read, falls through to the file's own name.
    if (info.suffix() == u"desktop") {
        QSettings launcher(info.filePath(), QSettings::IniFormat);
        QString name = launcher.value(QStringLiteral("Desktop Entry/Name")).toString();
        if (!name.isEmpty()) return name;
    }
    // QFileInfo gives an empty file name for a path that ends in a slash, such as the root folder,
    // so the whole path is shown instead of a blank label.
    if (info.fileName().isEmpty()) return info.filePath();
    return info.fileName();
}

// A launcher's icon entry may be a file path or a name in the icon theme, and an absolute path
// tells the two apart. When neither gives an icon, or the item is no launcher, the file provider's
// icon for the file stands in.
QImage itemIcon(const QFileInfo& info) {
    QIcon icon;
    if (info.suffix() == u"desktop") {
        QSettings launcher(info.filePath(), QSettings::IniFormat);
        const QString name = launcher.value(QStringLiteral("Desktop Entry/Icon")).toString();
        if (!name.isEmpty()) icon = QFileInfo(name).isAbsolute() ? QIcon(name) : QIcon::fromTheme(name);
    }
    if (icon.isNull()) icon = QFileIconProvider().icon(info);
    return icon.pixmap(itemIconPixels, itemIconPixels).toImage();
}

// A thumbnail at most 160 pixels on its longer side, upright; nothing when the file is no picture that
// can be read.
std::optional<QImage> wallpaperThumbnail(const QString& path) {
    auto read = PictureFile::read(path, wallpaperThumbPixels);
    auto* image = std::get_if<QImage>(&read);
    if (!image) return std::nullopt;
    // With a ratio of 1 one image pixel counts as one unit of layout, so a ratio carried over from
    // the reading cannot shrink the thumbnail.
    image->setDevicePixelRatio(1);
    return std::move(*image);
}

}  // namespace

SettingsModel::DesignChoice SettingsModel::DesignChoice::of(const Design& design) {
    // An adjustable cord needs both a pull that is not an object and a pull string in the design.
    // The same answer fills cordAdjustable and hasSeparatePullCord, so the two cannot disagree.
    const bool cord = design.pullType != Design::PullType::object && design.pullString.has_value();
    return {.id = design.id,
            .name = design.name,
            .festival = design.festival,
            .isDraft = design.status == Design::Status::draft,
            .available = design.available,
            .canBlink = !design.lights.empty(),
            .canIdleFlicker = design.canIdleFlicker,
            .pullSideChoice = design.pullSideChoice,
            .cordAdjustable = cord,
            .defaultCord = design.defaultCord,
            .defaultTopCord = design.defaultTopCord,
            .hasCordStyles = design.socketRegion.has_value(),
            .hasSeparatePullCord = cord,
            .hasPlacement = design.slot.has_value()};
}

SettingsModel::SettingsModel(Settings& settings, std::vector<Design> loaded, HotKey* hotKey)
    // Until the first reload the mirrors show what the store reads for a setting that is not stored.
    : clickMode{setting::boolean(setting::clickMode.fallback)},
      soundOn{setting::boolean(setting::soundOn.fallback)},
      flickerSound{setting::choice(setting::flickerSound.fallback, Settings::flickerSoundNames)},
      opacity{setting::number(setting::restingOpacity.fallback)},
      idleFlicker{setting::boolean(setting::idleFlicker.fallback)},
      alwaysStill{setting::boolean(setting::alwaysStill.fallback)},
      showInFullScreen{setting::boolean(setting::showInFullScreenApps.fallback)},
      sizePercent{setting::number(setting::sizePercent.fallback)},
      cordStyle{setting::choice(setting::cordStyle.fallback, cordStyleNames)},
      slotPlacement{setting::choice(setting::slotPlacement.fallback, slotPlacementNames)},
      glowSize{setting::choice(setting::glowSize.fallback, glowSizeNames)},
      fairyLights{setting::choice(setting::fairyLights.fallback, Settings::fairyLightsNames)},
      swing{setting::choice(setting::swing.fallback, swingPresetNames)},
      settings_(settings),
      designSources_(std::move(loaded)),
      hotKey_(hotKey ? *hotKey : HotKey::shared()) {
    // The choices are built from designSources_, since `loaded` has been moved from by now. They
    // must be set before anything calls currentDesign(), which searches this list.
    std::vector<DesignChoice> choices;
    choices.reserve(designSources_.size());
    for (const Design& design : designSources_) choices.push_back(DesignChoice::of(design));
    this->designs.set(std::move(choices));

    // A tab that was never stored reads as an empty text. When the text names no tab, the
    // setting's fallback is used.
    const QString storedTab = settings_.defaults().textValue(keys::MenuTab).value_or(QString());
    menuTab.set(menuTabNamed(storedTab).value_or(setting::choice(setting::menuTab.fallback, menuTabNames)));
    // An older tab name also named the sub-page it showed.
    if (const auto part = menuTabPart(storedTab)) {
        if (*part == u"darkLight")
            setPullActionShowsDarkLight(true);
        else if (const auto look = lookPartNames.named(*part))
            setLookPart(*look);
    }

    // These two are taken from the store at once. reload() reads the swing again but not the menu
    // scale, so this is where the scale gets its stored value.
    menuScale_.set(settings_.menuScale());
    swing.set(settings_.swing());
}

SettingsModel::~SettingsModel() = default;

// The layout callback runs only when set() returns true, so writing the same flag again at each
// reload need not lay the panel out again.
void SettingsModel::setRelayoutFlag(Published<bool>& flag, bool value) {
    if (flag.set(value)) onLayoutChange();
}

void SettingsModel::setCurrentDesignID(const QString& id) {
    if (currentDesignID_.set(id)) onLayoutChange();
}

void SettingsModel::setActions(const Settings::Actions& actions) {
    if (actions_.set(actions)) onLayoutChange();
}

void SettingsModel::setIsMoved(bool moved) {
    setRelayoutFlag(isMoved_, moved);
}

void SettingsModel::setShowDrafts(bool show) {
    setRelayoutFlag(showDrafts_, show);
}

void SettingsModel::setHasOriginalWallpaper(bool has) {
    setRelayoutFlag(hasOriginalWallpaper_, has);
}

void SettingsModel::setWallpaperSoonNote(bool shown) {
    setRelayoutFlag(wallpaperSoonNote_, shown);
}

void SettingsModel::setPullActionShowsDarkLight(bool shown) {
    // This runs before the flag changes, so whatever it reads of the visible part is still the
    // part being left. Setting the flag first would show it the new part.
    if (shown != pullActionShowsDarkLight_()) markVisibleWhatsNewSeen();
    pullActionShowsDarkLight_.set(shown);
}

void SettingsModel::setLookPart(LookPart part) {
    // Same order as for the dark light switch: the part being left is dealt with before the new
    // one is published.
    if (part != lookPart_()) markVisibleWhatsNewSeen();
    lookPart_.set(part);
}

// Never null: without an instance of its own the model uses the shared one, which lets makePage()
// dereference the result unchecked.
Updates* SettingsModel::updates() const {
    return updates_ ? updates_ : &Updates::shared();
}

// The mirrors are refreshed first, so the thumbnails are loaded against current settings.
void SettingsModel::reloadForPanel() {
    reload();
    loadThumbnails();
}

void SettingsModel::panelOpened() {
    refreshWhatsNew();
    if (tourStep()) showTourStepTab();
}

QWidget* SettingsModel::makePage(MenuTab tab, const KitContext& kit, QWidget* parent) {
    return pages::buildPage(tab, pages::PageHost{*this, *updates()}, kit, parent);
}

QWidget* SettingsModel::makeTourStrip(const KitContext& kit, QWidget* parent) {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    return pelm::makeTourStrip(*this, kit, parent);
}

void SettingsModel::reload() {
    const UserDefaults& defaults = settings_.defaults();

    const QString website = defaults.textValue(keys::WebsiteAddress).value_or(web::productSiteText());
    // The field's text is compared without its outer spaces. If "abc" is stored and the field
    // holds "abc ", the field is left as typed.
    if (website != websiteText_().trimmed()) websiteText_.set(website);

    refreshOpenItem();

    // While there is a light, the design it really shows wins over the stored one. The ID must be
    // settled before refreshDesignOptions(), which looks up the cord lengths and the hidden cords
    // by it.
    if (pull_) {
        setCurrentDesignID(pull_->view().design().id);
    } else {
        setCurrentDesignID(settings_.designID().value_or(QString()));
    }
    clickMode.set(defaults.boolValue(keys::ClickMode));
    soundOn.set(defaults.boolValue(keys::SoundOn));
    flickerSound.set(settings_.flickerSound());
    setIfMoved(opacity, defaults.doubleValue(keys::RestingOpacity), reloadTolerance);
    idleFlicker.set(defaults.boolValue(keys::IdleFlicker));
    alwaysStill.set(defaults.boolValue(keys::AlwaysStill));
    showInFullScreen.set(defaults.boolValue(keys::ShowInFullScreenApps));
    artSize.set(Settings::artSizeOf(settings_.sizePercent()));
    setIfMoved(sizePercent, settings_.sizePercent(), reloadTolerance);
    sizeCapped.set(pull_ && pull_->view().design().sizeCapped);
    cordStyle.set(settings_.cordStyle());
    refreshDesignOptions();
    pullSideLeft.set(settings_.pullSideLeft());
    glowSize.set(settings_.glowSize());
    fairyLights.set(settings_.fairyLights());
    setActions(actionsOrDefault(settings_.actions()));
    // The presence of the key counts, not its value, so a stored offset of 0 still means moved.
    setIsMoved(defaults.contains(keys::CordOffsetFromRight));
    // Drafts show only until the panel is opened again; no setting keeps them.
    if (showDrafts_()) setShowDrafts(false);
    // Without a light the bulb is taken to be lit.
    bulbIsLit.set(!pull_ || pull_->view().isLit());
    wallpaperProblem.set(std::nullopt);
    refreshWallpapers();
    reverse.set(defaults.boolValue(keys::Reverse));
    coffeeMinutes.set(settings_.coffeeMinutes());
    swing.set(settings_.swing());
}

void SettingsModel::refreshOpenItem() {
    const auto path = settings_.openItemPath();
    // An unchanged path whose name is already published needs no second reading of the launcher
    // and no new icon.
    if (path && path == openItemShown_ && openItemName()) return;
    openItemShown_ = path;
    if (path) {
        const QFileInfo info(*path);
        openItemName.set(displayName(info));
        openItemIcon.set(itemIcon(info));
        openItemMissing.set(false);
        return;
    }
    openItemName.set(std::nullopt);
    openItemIcon.set(std::nullopt);
    const auto bookmark = settings_.defaults().value(keys::OpenItemBookmark);
    // Reached only when no path was found. Stored bookmark data then means an item was chosen but
    // cannot be located, while no bookmark means none was chosen.
    openItemMissing.set(bookmark && bookmark->data());
}

void SettingsModel::refreshDesignOptions() {
    const auto design = currentDesign();
    const QString& id = currentDesignID_();
    // The length stored for this design comes first, then the design's default, then 50 when the
    // ID matches no loaded design.
    setIfMoved(cordLength, settings_.cordLength(id).value_or(design ? design->defaultCord : 50),
               cordTolerance);
    setIfMoved(topCordLength, settings_.topCordLength(id).value_or(design ? design->defaultTopCord : 0),
               cordTolerance);
    // Only hidden cords are listed, so a design the list does not mention shows its cord.
    pullCordShown.set(!settings_.hiddenPullCords().contains(id));
    slotPlacement.set(settings_.slotPlacement());
}

void SettingsModel::refreshWallpapers() {
    wallpaperAllScreens.set(settings_.defaults().boolValue(keys::WallpaperAllScreens));
    setHasOriginalWallpaper(pull_ && pull_->wallpaper().hasOriginal());

    std::pair files{settings_.wallpaperPath(false), settings_.wallpaperPath(true)};
    // Thumbnails are made only when a file changed, not at every opening of the panel.
    if (files == thumbsFor_) return;
    // Noted before the pictures are read, so a file that gives no thumbnail is not tried again at
    // each opening. The comparison is of the two paths, not of what the files contain.
    thumbsFor_ = files;
    WallpaperThumbs thumbs;
    // The flag is both the side asked of the store and the index of the thumbnail. A side with no
    // file, or with an unreadable one, is passed over without affecting the other.
    for (const auto& [dark, file] : {std::pair{false, files.first}, std::pair{true, files.second}}) {
        if (!file) continue;
        if (auto thumb = wallpaperThumbnail(*file)) thumbs[dark] = std::move(*thumb);
    }
    wallpaperThumbs.set(std::move(thumbs));
}

std::vector<SettingsModel::DesignChoice> SettingsModel::visibleDesigns() const {
    std::vector<DesignChoice> shown;
    for (const DesignChoice& choice : designs()) {
        // An unavailable design stays out even while drafts are shown.
        if (choice.available && (!choice.isDraft || showDrafts_())) shown.push_back(choice);
    }
    return shown;
}

std::optional<SettingsModel::DesignChoice> SettingsModel::currentDesign() const {
    const auto& all = designs();
    // The search covers every loaded design, not just the visible ones, so a current design that
    // is a hidden draft is still found.
    const auto found = std::find_if(
        all.begin(), all.end(), [&](const DesignChoice& choice) { return choice.id == currentDesignID_(); });
    if (found == all.end()) return std::nullopt;
    return *found;
}

void SettingsModel::afterSeconds(double seconds, std::function<void()> work) {
    Clock::shared().after(seconds, this, std::move(work));
}

}  // namespace pelm
