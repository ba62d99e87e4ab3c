#pragma once

// The one model behind the settings panel. It mirrors the stored settings and the light's live state in
// published values that the panel's views follow, keeps the panel's own state (tab, sub-page, scale,
// notes, shortcut recording, open pickers; what the panel's frame shares is in `PanelModel`), and offers
// every operation a page calls: a page changes a setting only through them. A setting the light uses is
// written first, then the light is brought in line, then the mirror is published. Main thread only.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "designs/choices.h"
#include "designs/design.h"
#include "onboarding/whats_new.h"
#include "platform/enum_names.h"
#include "settings_panel/panel_model.h"
#include "store/settings.h"
#include "system/hot_key.h"
#include "ui/observable.h"

namespace pelm {

class PullController;
class KeyMonitor;
class FilePicker;

// What a file picker asks for: its texts, where it starts and what may be chosen.
struct PickerRequest {
    enum class Kind {
        item,   // an application, a file or a folder; applications count as items, not folders
        image,  // one picture file
    };
    Kind kind = Kind::item;
    QString title;
    QString message;
    QString prompt;
    QString startFolder;
};

// A file picker window that is up on its own, above the settings panel, without blocking anything.
class FilePicker {
  public:
    virtual ~FilePicker() = default;
    // Shows the picker; `done` runs once on the main thread with the chosen path, or nothing on cancel,
    // after the picker closed, so that it may be destroyed there.
    virtual void show(std::function<void(std::optional<QString> path)> done) = 0;
    // Brings the picker in front and gives it the keyboard.
    virtual void bringToFront() = 0;
};

using FilePickerFactory = std::function<std::unique_ptr<FilePicker>(const PickerRequest&)>;
// Qt's file dialog in a window that stands above the settings panel and takes the keyboard.
std::unique_ptr<FilePicker> makeDesktopFilePicker(const PickerRequest& request);

class SettingsModel : public QObject, public PanelModel {
  public:
    // The panel's record of one design.
    struct DesignChoice {
        QString id;
        QString name;
        std::optional<QString> festival;
        bool isDraft = false;
        bool available = true;
        bool canBlink = false;
        bool canIdleFlicker = false;
        bool pullSideChoice = false;
        bool cordAdjustable = false;
        double defaultCord = 50;
        double defaultTopCord = 0;
        bool hasCordStyles = false;
        bool hasSeparatePullCord = false;
        bool hasPlacement = false;

        static DesignChoice of(const Design& design);
        friend bool operator==(const DesignChoice&, const DesignChoice&) = default;
    };

    // The four sub-pages of the Look & Feel page, in their order.
    enum class LookPart { size, cord, glow, swing };
    static constexpr EnumNames<LookPart, 4> lookPartNames{{{{LookPart::size, "size"},
                                                            {LookPart::cord, "cord"},
                                                            {LookPart::glow, "glow"},
                                                            {LookPart::swing, "swing"}}}};

    // Design id to its tile pictures (off, on), 34 x 44 points.
    using Thumbnails = std::map<QString, std::pair<QImage, QImage>>;
    // Key true: the Dark Mode wallpaper; false: the Light Mode one.
    using WallpaperThumbs = std::map<bool, QImage>;

    // Nothing is read beyond the tab, the sub-page, the scale and the swing until the first `reload`.
    // `hotKey` is the shared registration of the pull shortcut unless a test gives another.
    SettingsModel(Settings& settings, std::vector<Design> loaded, HotKey* hotKey = nullptr);
    ~SettingsModel() override;
    SettingsModel(const SettingsModel&) = delete;
    SettingsModel& operator=(const SettingsModel&) = delete;

    // ---- Links ----
    Settings& settings() const { return settings_; }
    // The light's engine; nothing before the launch sequence sets it or after it ended (the owner sets
    // nothing again before destroying it). Every step that needs the light checks it first.
    PullController* pull() const { return pull_; }
    void setPull(PullController* pull) { pull_ = pull; }
    // The shared update driver unless a test gives another.
    Updates* updates() const override;
    void setUpdates(Updates* updates) { updates_ = updates; }

    // ---- Published mirrors of the stored settings and of the light ----
    Published<Thumbnails> thumbnails;
    Published<std::vector<DesignChoice>> designs;
    const Published<QString>& currentDesignID() const { return currentDesignID_; }
    Published<bool> clickMode;
    Published<bool> soundOn;
    Published<Settings::FlickerSound> flickerSound;
    Published<double> opacity;
    Published<bool> idleFlicker;
    Published<bool> alwaysStill;
    Published<bool> showInFullScreen;
    Published<ArtSize> artSize{ArtSize::medium};
    Published<double> sizePercent;
    Published<bool> sizeCapped{false};
    Published<CordStyle> cordStyle;
    Published<double> cordLength{50};
    Published<bool> pullCordShown{true};
    Published<SlotPlacement> slotPlacement;
    Published<double> topCordLength{0};
    Published<bool> pullSideLeft{false};
    Published<GlowSize> glowSize;
    Published<Settings::FairyLights> fairyLights;
    const Published<Settings::Actions>& actions() const { return actions_; }
    const Published<bool>& showDrafts() const { return showDrafts_; }
    Published<bool> bulbIsLit{true};
    Published<WallpaperThumbs> wallpaperThumbs;
    Published<bool> wallpaperAllScreens{false};
    const Published<bool>& hasOriginalWallpaper() const { return hasOriginalWallpaper_; }
    Published<bool> downloadingWallpapers{false};
    // Why the picture picked last was not taken; until the next pick, clear or opening of the panel.
    Published<std::optional<QString>> wallpaperProblem;
    const Published<bool>& wallpaperSoonNote() const { return wallpaperSoonNote_; }
    Published<bool> reverse{true};
    Published<SwingPreset> swing;
    Published<std::optional<int>> coffeeMinutes;

    // ---- Published state of the panel, beside what `PanelModel` holds ----
    const Published<QString>& websiteText() const { return websiteText_; }
    Published<std::optional<QString>> openItemName;
    Published<std::optional<QImage>> openItemIcon;
    Published<bool> openItemMissing{false};
    const Published<bool>& pullActionShowsDarkLight() const { return pullActionShowsDarkLight_; }
    const Published<LookPart>& lookPart() const { return lookPart_; }
    const Published<std::optional<QString>>& shortcutLabel() const { return shortcutLabel_; }
    const Published<bool>& recordingShortcut() const { return recordingShortcut_; }
    const Published<std::optional<QString>>& shortcutWarning() const { return shortcutWarning_; }
    const Published<std::optional<QString>>& reportNote() const { return reportNote_; }

    // ---- Plain state ----
    // Taken instead of the open-item picker's choice, once (tests and the harness).
    std::optional<QString> testOpenItem;
    // Taken instead of the wallpaper picker's choice, once (tests and the harness).
    std::optional<QString> testPickResult;
    // How often a picker was asked for while one was up.
    int pickerRepeats = 0;
    bool isPickerUp() const { return currentPicker_ != nullptr; }
    // Makes the pickers; the desktop's file dialog unless a test gives another.
    FilePickerFactory makePicker = makeDesktopFilePicker;
    // The tour's pull step hid the panel.
    bool tourHidMenu = false;
    void setTourHidMenu(bool hid) override { tourHidMenu = hid; }
    bool isRecordingMonitorInstalled() const { return recordMonitor_ != nullptr; }

    // ---- Callbacks of the launch sequence; they do nothing until it sets them ----
    // Open the panel beside the light.
    std::function<void()> reopenMenu = [] {};
    // The tour reached its pull step.
    std::function<void()> onPullStep = [] {};

    // ---- Setters that relayout the panel when the value changed ----
    void setCurrentDesignID(const QString& id);
    void setActions(const Settings::Actions& actions);
    void setIsMoved(bool moved);
    // Nothing turns drafts on yet: a designer's switch or key on the Design page would call it with true.
    void setShowDrafts(bool show);
    void setHasOriginalWallpaper(bool has);
    void setWallpaperSoonNote(bool shown);
    // These first count what's new on the sub-page being left as seen.
    void setPullActionShowsDarkLight(bool shown);
    void setLookPart(LookPart part);

    // ---- Tabs ----
    // Shows another tab and stores it; what was new on the page being left counts as seen first.
    void selectTab(MenuTab tab) override;
    // Moves the selection along the sidebar's order, stopping at either end.
    void stepTab(int offset) override;

    // ---- The guided tour ----
    enum class TourEnd { finished, skipped };
    // Starts the tour at its first step, also when one runs.
    void startTour();
    // The strip's Next and Done: on to the next step, or the end after the closing card.
    void nextTourStep();
    void endTour(TourEnd how);
    // Every counted pull: on the pull step the tour moves on and the panel it hid comes back.
    void tourLightPulled();
    // The pull step's "Skip this step".
    void skipTourPullStep();
    // Shows the page the current step talks about; also at every opening while the tour runs.
    void showTourStepTab();
    bool tourPointsAtTab(MenuTab tab) const override;
    bool tourHighlightsControl(const QString& control) const;
    // The strip takes room under the body from the tour's start to its end.
    bool tourStripShown() const override { return tourStripShown_; }

    // ---- What's new ----
    // These become the unseen items; their arrows show for the next five openings of the panel.
    void setWhatsNewItems(const std::vector<WhatsNew::Item>& items);
    // Every opening of the panel: counts it, and drops the arrows left at the sixth.
    void refreshWhatsNew();
    // The arrows of the running build's items show again, as after an update; the opening now counts
    // as the first of the five that show them.
    void showWhatsNewAgain();
    // For a control's arrow and for a tab's arrow.
    bool isNew(MenuTab tab, const QString& part) const;
    bool tabHasNew(MenuTab tab) const override;

    // ---- The panel's frame ----
    // `reload`, and the design tiles' pictures.
    void reloadForPanel() override;
    void panelOpened() override;
    QWidget* makePage(MenuTab tab, const KitContext& kit, QWidget* parent) override;
    QWidget* makeTourStrip(const KitContext& kit, QWidget* parent) override;

    // ---- Reading again ----
    void reload();
    void refreshOpenItem();
    void refreshDesignOptions();
    void refreshWallpapers();
    std::vector<DesignChoice> visibleDesigns() const;
    std::optional<DesignChoice> currentDesign() const;

    // ---- Operations ----
    // Shows `picker` unless one is up; then that one comes to the front and `picker` is dropped unseen.
    void presentPicker(std::unique_ptr<FilePicker> picker, std::function<void(std::optional<QString>)> done);
    void chooseOpenItem();
    void openItemChosen(const std::optional<QString>& path);
    void setWebsiteText(const QString& typed);
    // What is wrong with the typed address; nothing when a pull can open it.
    std::optional<QString> websiteProblem() const;
    // Draws the design tiles, once per run.
    void loadThumbnails();
    void markVisibleWhatsNewSeen();
    // The sub-page whose what's-new items show now: the Look & Feel sub-page, "darkLight", or nothing.
    std::optional<QString> visibleWhatsNewPart() const;
    void chooseWallpaper(bool dark);
    void wallpaperChosen(const std::optional<QString>& path, bool dark);
    // No wallpaper for that mode any more; where neither mode has one, the desktop's own pictures come
    // back.
    void clearWallpaper(bool dark);
    // The desktop pictures there were before a wallpaper was first set.
    void restoreWallpaper();
    void setWallpaperAllScreens(bool all);
    // Only the harness calls it now: a button under the Dark & Light page's wallpaper wells would.
    void getDefaultWallpapers();
    void downloadWallpapers();
    // 30, 60 or 120 minutes; nothing: until the next pull.
    void setCoffeeMinutes(std::optional<int> minutes);
    void savePullLog();
    // Clamps into the scale's bounds; with `save` also stores it.
    void setMenuScale(bool save, double value) override;
    // Without the stored offset the light hangs in its default place.
    void resetPosition() override;

    // ---- Live setters: the light follows at once ----
    void chooseDesign(const QString& id);
    void setSizePercent(double percent);
    void setCordStyle(CordStyle style);
    void setPullSideLeft(bool left);
    void setPullCordShown(bool shown);
    void setCordLength(double value);
    void setTopCordLength(double value);
    void setSlotPlacement(SlotPlacement placement);
    void setGlowSize(GlowSize size);
    void setFairyLights(Settings::FairyLights lights);
    void setSwing(SwingPreset preset);
    void setReverse(bool on);
    void setSoundOn(bool on);
    void setFlickerSound(Settings::FlickerSound sound);
    void setOpacity(double fraction);
    void setClickMode(bool on);
    void setIdleFlicker(bool on);
    void setAlwaysStill(bool on);
    void setShowInFullScreen(bool on);
    // The one action a pull runs; nothing: no action (Fidget).
    void chooseAction(std::optional<Settings::Action> action);
    // Every look, sound and behaviour setting back to its default; the pull actions, the Coffee timer,
    // the website, the open item, the fairy lights, the wallpapers and the light's position stay.
    void resetToDefaults();

    // ---- The pull shortcut ----
    // Registers the saved shortcut and publishes its label and warning.
    void refreshShortcut();
    // The next key pressed with a modifier becomes the shortcut; the old one is off meanwhile.
    void startRecordingShortcut();
    // With `restore`, the saved shortcut is registered again.
    void stopRecordingShortcut(bool restore);
    // A key pressed while recording; returns whether it was swallowed (it never reaches the panel then).
    bool handleRecordingKey(const HotKey::KeyPress& press);
    void clearShortcut();
    // The panel closed: what was visible counts as seen, and a recording left open ends.
    void panelDidClose() override;

    static constexpr std::uint32_t escapeKey = 53;
    static constexpr std::uint32_t deleteKey = 51;
    static constexpr std::uint32_t forwardDeleteKey = 117;

  private:
    // How long the reset's and the wallpapers' notes show.
    static constexpr double noteSeconds = 2.5;
    // Cord lengths closer than this are the same for the controls.
    static constexpr double cordTolerance = 0.01;

    void setRelayoutFlag(Published<bool>& flag, bool value);
    void rebuildLight();
    std::optional<HotKey::Shortcut> savedShortcut() const;
    void afterSeconds(double seconds, std::function<void()> work);

    Settings& settings_;
    std::vector<Design> designSources_;
    HotKey& hotKey_;
    PullController* pull_ = nullptr;
    Updates* updates_ = nullptr;

    Published<QString> currentDesignID_;
    Published<Settings::Actions> actions_{Settings::Actions{Settings::Action::darkLight}};
    Published<bool> showDrafts_{false};
    Published<bool> hasOriginalWallpaper_{false};
    Published<bool> wallpaperSoonNote_{false};
    Published<QString> websiteText_;
    Published<bool> pullActionShowsDarkLight_{false};
    Published<LookPart> lookPart_{LookPart::size};
    Published<std::optional<QString>> shortcutLabel_;
    Published<bool> recordingShortcut_{false};
    Published<std::optional<QString>> shortcutWarning_;
    Published<std::optional<QString>> reportNote_;
    bool tourStripShown_ = false;

    // The item whose name and icon show, so that an opening of the panel makes them only for a new item.
    std::optional<QString> openItemShown_;
    std::unique_ptr<FilePicker> currentPicker_;
    std::unique_ptr<KeyMonitor> recordMonitor_;
    // The Light and the Dark wallpaper files the current thumbnails were made from.
    std::pair<std::optional<QString>, std::optional<QString>> thumbsFor_;
};

// The warning under the shortcut row for a registration's result; nothing when all is well.
std::optional<QString> shortcutWarningText(int result, const HotKey::Shortcut& shortcut);
// The size slider's value taken to a whole percent, caught by 50, 100 and 150 within 3.
double snapSizePercent(double value);

}  // namespace pelm
