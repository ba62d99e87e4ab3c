// "--test-wallpaper": the wallpaper feature stepped through on the real desktop, with the pictures each
// screen shows after every step.

#include <QFileInfo>
#include <QUrl>
#include <memory>
#include <vector>

#include "app/pelm_app.h"
#include "designs/desktop_state.h"
#include "harness/runner_tools.h"
#include "harness/small_runners.h"
#include "harness/switch_table.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/desktop_pictures.h"
#include "platform/floating_window.h"
#include "platform/screens.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "system/wallpaper.h"

namespace pelm::harness {
namespace {

// One stage of the test: `action` runs first, and `label` heads the line printed once the screens
// have been read.
struct Step {
    QString label;
    std::function<void()> action;
};

// Must be owned by a `shared_ptr`, since `run` and `finish` call `shared_from_this`. The block
// waiting at any moment holds the object, and that also keeps `this` valid inside the step
// actions.
class WallpaperTest : public std::enable_shared_from_this<WallpaperTest> {
  public:
    WallpaperTest(PelmApp& app, const QString& lightPicture, const QString& darkPicture)
        : wallpaper_(app.pull()->wallpaper()), screens_(Screens::all()) {
        const Rect light = app.panel()->window().frame();
        const ScreenInfo* screen = Screens::containing({light.midX(), light.midY()}, screens_);
        // Picked by the middle of the light's window. If that point is on no screen,
        // `lightScreen_` stays empty and goes to `apply` that way.
        if (screen) lightScreen_ = screen->frame;
        UserDefaults& defaults = app.settings().defaults();
        Wallpaper& wallpaper = wallpaper_;
        // Called after a picture's key has been removed, so the question is about what is left:
        // while a chosen picture remains only a clean-up runs, and once none does the originals
        // come back.
        auto afterClearing = [&wallpaper] {
            if (wallpaper.hasChosenPictures())
                wallpaper.cleanUp(true);
            else
                wallpaper.restoreOriginals();
        };
        // The steps build on each other through the stored settings, so their order is part of the
        // test: the pictures picked in the second step are the ones applied and then cleared by
        // those after it.
        steps_ = {
            {QStringLiteral("before (%1 screen(s))").arg(screens_.size()), [] {}},
            {QStringLiteral("picked both (nothing changes yet)"),
             [&wallpaper, &defaults, lightPicture, darkPicture] {
                 wallpaper.choose(lightPicture, false);
                 wallpaper.choose(darkPicture, true);
                 defaults.set(keys::WallpaperAllScreens, Value(false));
             }},
            {QStringLiteral("this screen, switched to dark"),
             [this] { wallpaper_.apply(true, lightScreen_); }},
            {QStringLiteral("this screen, switched to light"),
             [this] { wallpaper_.apply(false, lightScreen_); }},
            {QStringLiteral("all screens, switched to dark"),
             [this, &defaults] {
                 // The `apply` call below is the same as in the single-screen step for dark; only
                 // this stored setting differs, so it has to be written first.
                 defaults.set(keys::WallpaperAllScreens, Value(true));
                 wallpaper_.apply(true, lightScreen_);
             }},
            {QStringLiteral("light cleared, switched to light (dark one stays)"),
             [this, &defaults, afterClearing] {
                 defaults.remove(keys::WallpaperLight);
                 afterClearing();
                 wallpaper_.apply(false, lightScreen_);
             }},
            {QStringLiteral("both cleared (restores yours)"),
             [&defaults, afterClearing] {
                 defaults.remove(keys::WallpaperDark);
                 afterClearing();
                 defaults.set(keys::WallpaperAllScreens, Value(false));
             }},
        };
    }

    // Each step goes from `run` through a 1.5 s wait to `finish`, which calls `run` with the next
    // index. With seven steps, indexes 0 to 6 act and 7 ends the program, at least 10.5 s after
    // the first step plus the last second.
    void run(std::size_t index) {
        if (index == steps_.size()) return quitAfter(1.0);
        steps_[index].action();
        later(1.5, [self = shared_from_this(), index] { self->finish(index); });
    }

  private:
    // The next step starts only from inside the reading's callback, so no action can change the
    // pictures between a step and its own printed line.
    void finish(std::size_t index) {
        DesktopPictures::shared().read(
            [self = shared_from_this(), index](const std::optional<DesktopPictures::Places>& places,
                                               const QString&) {
                self->print(self->steps_[index].label, places);
                self->run(index + 1);
            });
    }

    // Each screen that was there at the start, by the file name of the picture it shows.
    void print(const QString& label, const std::optional<DesktopPictures::Places>& places) const {
        QStringList shown;
        for (const ScreenInfo& screen : screens_) shown << pictureName(screen.frame, places);
        printLine(QStringLiteral("Pelmlight wallpaper test: ") + label + QStringLiteral(": ") +
                  shown.join(QStringLiteral(" | ")) + QStringLiteral("; saved original: ") +
                  trueFalse(wallpaper_.hasOriginal()));
    }

    // Gives "?" when the reading failed, no place lists the screen, the place has no picture, or
    // its address ends in no file name. Screens are matched by their exact frame, so one moved or
    // resized since the start also prints "?".
    static QString pictureName(const Rect& screen, const std::optional<DesktopPictures::Places>& places) {
        if (!places) return QStringLiteral("?");
        for (const DesktopPlace& place : *places) {
            if (std::find(place.screens.begin(), place.screens.end(), screen) == place.screens.end())
                continue;
            if (!place.picture) return QStringLiteral("?");
            // A desktop with a picture for its dark style shows that one while it looks dark.
            const QString& uri =
                desktopLooksDark() && place.picture->darkUri ? *place.picture->darkUri : place.picture->uri;
            // Going through `QUrl` decodes the name, so "Sky%20Blue.jpg" is printed as "Sky
            // Blue.jpg".
            const QString name = QFileInfo(QUrl(uri).path()).fileName();
            return name.isEmpty() ? QStringLiteral("?") : name;
        }
        return QStringLiteral("?");
    }

    Wallpaper& wallpaper_;
    // Taken once at the start, so every printed line lists the same screens in the same order and
    // can be compared with the others.
    std::vector<ScreenInfo> screens_;
    std::optional<Rect> lightScreen_;
    std::vector<Step> steps_;
};

}  // namespace

// Needs both pictures: with one missing or empty, nothing is scheduled. Either way the scan reads
// on, so later switches act as well.
Then wallpaperTest(Scan& scan) {
    const auto light = scan.path(u"--test-wallpaper");
    const auto dark = scan.path(u"--test-wallpaper", 2);
    if (!light || !dark) return Then::readOn;
    later(1.0, [&app = scan.app(), light = *light, dark = *dark] {
        // This temporary pointer is gone when the block ends; the copy that `run` puts in its
        // first wait keeps the test alive.
        std::make_shared<WallpaperTest>(app, light, dark)->run(0);
    });
    return Then::readOn;
}

}  // namespace pelm::harness
