// The model's operations that change no look of the light: the pickers, the website, the tiles'
// pictures, what's new, the wallpapers, the Coffee timer, the pull log, the panel's scale, the light's
// place and the permission row.

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "light/pull_controller.h"
#include "onboarding/whats_new.h"
#include "platform/bookmark.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_model.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "store/setting_table.h"
#include "system/coffee_mode.h"
#include "system/wallpaper.h"

namespace pelm {

namespace {

constexpr double thumbnailWidth = 34;
constexpr double thumbnailHeight = 44;
// Scale changes up to this size are not published, so they cause no new layout of the panel.
constexpr double scaleTolerance = 0.0005;

// The wallpaper service's answers come later; the model may be gone by then.
std::function<void()> refreshWallpapersLater(SettingsModel& model) {
    // The pointer turns null when the model is destroyed, so a late answer then does nothing.
    return [model = QPointer<SettingsModel>(&model)] {
        if (model) model->refreshWallpapers();
    };
}

// Where applications are found, as the item picker's first folder.
QString applicationsFolder() {
    // The first folder that exists wins; the file system's root is the start where neither does.
    for (const char* folder : {"/usr/share/applications", "/usr/local/share/applications"}) {
        if (QFileInfo(QString::fromLatin1(folder)).isDir()) return QString::fromLatin1(folder);
    }
    return QStringLiteral("/");
}

}  // namespace

// ---- Pickers ----

void SettingsModel::presentPicker(std::unique_ptr<FilePicker> picker,
                                  std::function<void(std::optional<QString>)> done) {
    // This check must stay ahead of the one for a null picker: callers pass null while a picker is
    // up, to avoid making a second one, and still expect the first to come to the front.
    if (currentPicker_) {
        // One picker at a time: the one that is up answers the request.
        ++pickerRepeats;
        currentPicker_->bringToFront();
        return;
    }
    if (!picker) return;
    currentPicker_ = std::move(picker);
    // Paired with the `holdOpen(false)` that follows `done` in the answer below, so the panel is
    // still held while the choice is being taken in.
    holdOpen(true);
    currentPicker_->show([model = QPointer(this), done = std::move(done)](std::optional<QString> path) {
        // With the model gone, `done` is not called either; the callers' functions capture the
        // model as a plain `this` and depend on that.
        if (!model) return;
        // The picker calls this after it closed, so it may go now.
        model->currentPicker_.reset();
        done(std::move(path));
        model->holdOpen(false);
    });
    // `show` may have answered already, and the answer clears `currentPicker_`, so it is checked
    // again here.
    if (currentPicker_) currentPicker_->bringToFront();
}

void SettingsModel::chooseOpenItem() {
    // The test's choice is used up by the exchange, so the next call shows a real picker. While a
    // picker is up it is left in place, and the call goes on to bring that picker forward.
    if (testOpenItem && !currentPicker_) {
        const auto chosen = std::exchange(testOpenItem, std::nullopt);
        openItemChosen(chosen);
        return;
    }
    PickerRequest request{
        .kind = PickerRequest::Kind::item,
        .title = QStringLiteral("Choose what a pull opens"),
        .message = QStringLiteral("Pick an app, a file or a folder. A pull opens it, like a "
                                  "double-click."),
        .prompt = QStringLiteral("Choose"),
        .startFolder = applicationsFolder()};
    presentPicker(currentPicker_ ? nullptr : makePicker(request),
                  [this](const std::optional<QString>& path) { openItemChosen(path); });
}

void SettingsModel::openItemChosen(const std::optional<QString>& path) {
    if (path) {
        // A bookmark that cannot be made leaves the previous item chosen.
        if (const auto bookmark = Bookmark::make(*path))
            settings_.defaults().set(keys::OpenItemBookmark, Value(Data{*bookmark}));
    }
    // Also runs after a cancel, when the stored item is unchanged.
    refreshOpenItem();
}

// ---- Website ----

void SettingsModel::setWebsiteText(const QString& typed) {
    // The mirror keeps the text exactly as typed, so the field does not lose a space under the
    // user's hands, while the store gets it trimmed: " example.com " is stored as "example.com".
    // An address with a problem is stored as well; `websiteProblem` judges it separately.
    websiteText_.set(typed);
    settings_.defaults().set(keys::WebsiteAddress, Value(typed.trimmed()));
}

std::optional<QString> SettingsModel::websiteProblem() const {
    // Trimmed like the stored address, so outer spaces count neither as text nor towards the
    // length. The checks run from empty to too long to unusable, and the first that fits gives the
    // message; an address of exactly the longest length passes the second.
    const QString text = websiteText_().trimmed();
    if (text.isEmpty()) return QStringLiteral("Add a website first");
    if (text.size() > Settings::longestWebsiteAddress)
        return QStringLiteral("Use a web address of up to %1 characters")
            .arg(Settings::longestWebsiteAddress);
    if (!Settings::websiteURL(text))
        return QStringLiteral("Use a web address like example.com (only http and https)");
    return std::nullopt;
}

// ---- Design tiles ----

void SettingsModel::loadThumbnails() {
    // A filled map means the pictures are drawn already. It is published once, when complete, so
    // no view sees half of the tiles.
    if (!thumbnails().empty()) return;
    Thumbnails made;
    for (const Design& design : designSources_) {
        made[design.id] = {design.thumbnail(false, thumbnailWidth, thumbnailHeight),
                           design.thumbnail(true, thumbnailWidth, thumbnailHeight)};
    }
    thumbnails.set(std::move(made));
}

// ---- What's new ----

std::optional<QString> SettingsModel::visibleWhatsNewPart() const {
    // The sub-page names double as the `part` of what's-new items, so the two spellings must
    // agree: an item with part "glow" shows while the glow sub-page is open.
    if (menuTab() == MenuTab::lookFeel) return lookPartNames.raw(lookPart_());
    if (menuTab() == MenuTab::pullAction && pullActionShowsDarkLight_()) return QStringLiteral("darkLight");
    return std::nullopt;
}

void SettingsModel::markVisibleWhatsNewSeen() {
    // Nothing counts as seen while the tour runs, since the tour itself changes the pages. The
    // page is taken from the current tab and sub-page, so whoever switches them must call this
    // before the switch.
    if (whatsNewUnseen().empty() || tourStep()) return;
    const MenuTab tab = menuTab();
    const bool countsWhole =
        tab == MenuTab::design || tab == MenuTab::soundBehaviour || tab == MenuTab::guide;
    const auto part = visibleWhatsNewPart();
    std::set<QString> unseen = whatsNewUnseen();
    bool changed = false;
    for (const WhatsNew::Item& item : WhatsNew::allItems()) {
        // An item without a part shows wherever its tab does. On the Pull action page with the
        // Dark & Light sub-page closed, `part` is empty, so an item with part "darkLight" stays
        // unseen while one with part "reverse" is marked.
        if (item.tab != tab) continue;
        // The shortcut and Reverse rows show on both sub-pages of the Pull action page.
        const bool visible =
            !item.part || countsWhole || item.part == part ||
            (tab == MenuTab::pullAction && (*item.part == u"pullShortcut" || *item.part == u"reverse"));
        if (visible) changed |= unseen.erase(item.id) > 0;
    }
    // With nothing erased, neither the mirror nor the store is written.
    if (!changed) return;
    QStringList remaining;
    // The list for the store is copied before the set is moved into the mirror, which leaves
    // `unseen` without its content.
    for (const QString& id : unseen) remaining << id;
    whatsNewUnseen.set(std::move(unseen));
    settings_.setWhatsNewUnseen(remaining);
}

// ---- Wallpapers ----

void SettingsModel::chooseWallpaper(bool dark) {
    PickerRequest request{.kind = PickerRequest::Kind::image,
                          .title = dark ? QStringLiteral("Choose a wallpaper for Dark Mode")
                                        : QStringLiteral("Choose a wallpaper for Light Mode"),
                          .message = {},
                          .prompt = QStringLiteral("Use"),
                          .startFolder = {}};
    presentPicker(currentPicker_ ? nullptr : makePicker(request),
                  [this, dark](const std::optional<QString>& path) { wallpaperChosen(path, dark); });
}

void SettingsModel::wallpaperChosen(const std::optional<QString>& path, bool dark) {
    std::optional<QString> file = testPickResult ? std::exchange(testPickResult, std::nullopt) : path;
    // A cancel ends here, so an earlier problem text stays on show.
    if (!file) return;
    // The service refuses a file that is no picture, keeps the previous one and says why.
    if (pull_) {
        const auto taken = pull_->wallpaper().choose(*file, dark);
        // A taken picture clears the problem and a refused one sets its text; the panel is laid
        // out again only when that changed what is shown.
        if (wallpaperProblem.set(taken ? std::nullopt : std::optional(taken.problem))) onLayoutChange();
    }
    refreshWallpapers();
}

void SettingsModel::clearWallpaper(bool dark) {
    if (wallpaperProblem.set(std::nullopt)) onLayoutChange();
    if (!pull_) {
        refreshWallpapers();
        return;
    }
    settings_.setWallpaperPath(std::nullopt, dark);
    Wallpaper& wallpaper = pull_->wallpaper();
    // Refreshed twice: at once, so the panel shows the cleared setting, and again when the
    // wallpaper service has finished.
    auto refresh = refreshWallpapersLater(*this);
    refreshWallpapers();
    if (wallpaper.hasChosenPictures()) {
        // The other mode keeps its picture: the screens stay as they are.
        wallpaper.cleanUp(true, refresh);
    } else {
        wallpaper.restoreOriginals([refresh](const Wallpaper::RestoreResult&) { refresh(); });
    }
}

void SettingsModel::restoreWallpaper() {
    if (pull_) {
        auto refresh = refreshWallpapersLater(*this);
        pull_->wallpaper().restoreOriginals([refresh](const Wallpaper::RestoreResult&) { refresh(); });
    }
    refreshWallpapers();
}

void SettingsModel::setWallpaperAllScreens(bool all) {
    // Stores and publishes the choice; the pictures on the screens are not set from here.
    settings_.defaults().set(keys::WallpaperAllScreens, Value(all));
    wallpaperAllScreens.set(all);
}

void SettingsModel::getDefaultWallpapers() {
    if (Wallpaper::downloadSource()) {
        downloadWallpapers();
        return;
    }
    setWallpaperSoonNote(true);
    afterSeconds(noteSeconds, [this] { setWallpaperSoonNote(false); });
}

void SettingsModel::downloadWallpapers() {
    // The published flag also keeps a second download from starting while one runs.
    if (!pull_ || downloadingWallpapers()) return;
    downloadingWallpapers.set(true);
    pull_->wallpaper().download([model = QPointer(this)](bool) {
        if (!model) return;
        // Cleared whether or not the download worked, so that it can be asked for again.
        model->downloadingWallpapers.set(false);
        model->refreshWallpapers();
    });
}

// ---- Coffee timer and pull log ----

void SettingsModel::setCoffeeMinutes(std::optional<int> minutes) {
    if (minutes) {
        settings_.defaults().set(keys::CoffeeMinutes, Value(*minutes));
    } else {
        // A missing key stands for "until the next pull", so no number has to be reserved for it.
        settings_.defaults().remove(keys::CoffeeMinutes);
    }
    coffeeMinutes.set(minutes);
    EventLog::shared().add(QStringLiteral("setting"), QStringLiteral("Coffee timer: ") +
                                                          (minutes ? CoffeeMode::durationText(*minutes)
                                                                   : QStringLiteral("until the next pull")));
}

void SettingsModel::savePullLog() {
    const QString failed = QStringLiteral("Could not write to the Desktop or the home folder");
    // The log needs the light's status text, so without the light it reports the same failure as
    // an unwritable folder.
    if (!pull_) {
        reportNote_.set(failed);
        return;
    }
    EventLog::shared().add(QStringLiteral("report"), QStringLiteral("Save a pull log clicked"));
    const auto written = EventLog::shared().writePullLog(pull_->statusText());
    if (!written) {
        reportNote_.set(failed);
        return;
    }
    const QFileInfo file(*written);
    // The desktop folder can be the home folder itself. A file there satisfies the first test, and
    // the second then makes the note say home folder, which is where the user will find it.
    const bool onDesktop = QDir(file.absolutePath()) == QDir(EventLog::desktopFolder()) &&
                           QDir(file.absolutePath()) != QDir::home();
    reportNote_.set((onDesktop ? QStringLiteral("Saved to your Desktop: ")
                               : QStringLiteral("Saved to your home folder: ")) +
                    file.fileName());
}

// ---- Panel scale and the light's place ----

void SettingsModel::setMenuScale(bool save, double value) {
    if (!std::isfinite(value)) return;
    const double scale = setting::menuScale.bounds->clamp(value);
    // Stored before the tolerance check, so the final value is kept even when the panel already
    // shows that scale.
    if (save) settings_.setMenuScale(scale);
    if (std::abs(scale - menuScale_()) > scaleTolerance) {
        menuScale_.set(scale);
        onMenuSizeChange();
    }
}

void SettingsModel::resetPosition() {
    if (pull_) {
        settings_.defaults().remove(keys::CordOffsetFromRight);
        // Placed after the offset is removed, so the light finds none and takes its default place.
        pull_->placeNow();
    }
    setIsMoved(false);
}

// ---- Permission row ----

QString permissionNote(const Settings::Actions& actions) {
    using Action = Settings::Action;
    // The order decides for a set with several actions: Dark & Light wins over Music, and both win
    // over the rest. The tests further down match a set holding exactly that one action, and the
    // empty set falls through to the last line.
    if (actions.contains(Action::darkLight)) return QStringLiteral("Needs nothing.");
    if (actions.contains(Action::music))
        return QStringLiteral("Music needs nothing to press your computer's Play/Pause key.");
    if (actions == Settings::Actions{Action::coffee})
        return QStringLiteral("Needs nothing. Keeps your computer awake until the next pull.");
    if (actions == Settings::Actions{Action::website})
        return QStringLiteral("Needs nothing. A pull flips the light and opens your website.");
    if (actions == Settings::Actions{Action::openItem})
        return QStringLiteral(
            "Needs nothing. A pull flips the light and opens your choice, like a double-click.");
    return QStringLiteral("Needs nothing. A pull just flips the light.");
}

}  // namespace pelm
