#pragma once

// Wallpapers for Light and Dark Mode. The chosen pictures are copied into the program's
// Wallpapers folder; after each Dark/Light switch the picture of the new mode goes on the desktop. Before
// the first change of a place (GNOME: every screen at once; Plasma: one screen), its picture and options
// are saved under "WallpaperOriginal", so that "restore" can bring them back.
//
// The desktop answers asynchronously; every operation that asks it takes an optional `done`, run on the
// main thread. A desktop without pictures that can be changed makes setting fail, and says so.

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/desktop_pictures.h"
#include "platform/geometry.h"
#include "platform/value.h"

namespace pelm {

class Settings;

class Wallpaper {
  public:
    using Done = std::function<void(std::optional<QString> error)>;

    struct RestoreResult {
        int restored = 0;  // places given their picture back
        int failed = 0;    // places the desktop refused; their saved pictures stay
        int waiting = 0;   // saved places that are not connected now; their saved pictures stay
        QString error;     // why nothing could be restored at all
    };

    Wallpaper(Settings& settings, DesktopPictures& desktop);
    explicit Wallpaper(Settings& settings);
    ~Wallpaper();
    Wallpaper(const Wallpaper&) = delete;
    Wallpaper& operator=(const Wallpaper&) = delete;

    // $XDG_DATA_HOME/Pelmlight/Wallpapers; nothing when there is no such folder to have.
    static std::optional<QString> folderPath();

    // A picture copied into the folder, or why it was not.
    struct Taken {
        QString copy;     // the copy's path
        QString problem;  // why not, in words for the user; empty when it was taken
        explicit operator bool() const { return problem.isEmpty(); }
    };
    Taken importPicture(const QString& source, bool dark);
    Taken choose(const QString& source, bool dark, std::function<void()> cleaned = {});
    // Deletes the copies the folder holds besides the chosen pictures (and, with keepOnScreens, those
    // shown). Nothing else there is touched, and nothing is where the folder is a link.
    void cleanUp(bool keepOnScreens, std::function<void()> done = {});
    bool hasOriginal() const;
    bool hasChosenPictures() const;
    void saveOriginals(std::function<void()> done = {});
    void restoreOriginals(std::function<void(RestoreResult)> done = {});
    // Puts the mode's picture on the light's screen (`screen`: its frame), or on every screen. `done` gets
    // the failure, when there was one; no chosen picture is no failure.
    void apply(bool dark, std::optional<Rect> screen, Done done = {});

    // The address of the download document; none in this build (tests set one), so nothing downloads:
    // a build that names one would start it from SettingsModel::getDefaultWallpapers.
    static std::optional<QUrl>& downloadSource();
    void download(std::function<void(bool)> completion);
    bool isDownloading() const { return isDownloading_; }

    // The limits of the download.
    static constexpr qint64 maxDocumentBytes = 65536;
    static constexpr qint64 maxPictureBytes = 41943040;

  private:
    void saveOriginalsFrom(const DesktopPictures::Places& places);
    void cleanUpWith(const std::optional<DesktopPictures::Places>& places, bool keepOnScreens);
    void finishDownload(std::optional<std::pair<QString, QString>> pair,
                        std::function<void(bool)> completion);
    ValueDict savedOriginals() const;
    bool isOwnPicture(const QString& uri) const;
    std::weak_ptr<int> life() const { return life_; }

    Settings& settings_;
    DesktopPictures& desktop_;
    bool isDownloading_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pelm
