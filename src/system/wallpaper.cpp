#include "system/wallpaper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUuid>
#include <set>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/http_fetch.h"
#include "platform/main_thread.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/settings.h"
#include "system/picture_file.h"

namespace pelm {
namespace {

QString standardized(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file path of a desktop's picture address; nothing for addresses that are no local file.
std::optional<QString> localPath(const QString& uri) {
    if (uri.isEmpty()) return std::nullopt;
    const QUrl url(uri);
    if (url.isLocalFile()) return standardized(url.toLocalFile());
    if (uri.startsWith(QLatin1Char('/'))) return standardized(uri);
    return std::nullopt;
}

// How large a look at a picture is to check that it decodes whole: a phone's photo decodes quickly at that.
constexpr int checkPixels = 256;

bool bytesDecodeWhole(const QByteArray& bytes) {
    return std::holds_alternative<QImage>(PictureFile::decode(bytes, checkPixels));
}

// The program's own name for a copy (`pictureName`): nothing else in the folder is ever deleted.
bool isCopyName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral(
        "^(light|dark)-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.[^/]+$"));
    return pattern.match(name).hasMatch();
}

QString pictureName(bool dark, const QString& extension) {
    return QString::fromLatin1(dark ? "dark" : "light") + QLatin1Char('-') +
           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') + extension;
}

std::optional<QString> entryText(const ValueDict& entry, const char* key) {
    auto it = entry.find(QString::fromLatin1(key));
    if (it == entry.end() || !it->second.text()) return std::nullopt;
    return *it->second.text();
}

ValueDict entryFor(const DesktopPicture& picture) {
    ValueDict entry{{QStringLiteral("url"), Value(picture.uri)}};
    if (picture.darkUri) entry[QStringLiteral("darkURL")] = Value(*picture.darkUri);
    if (picture.scaling) entry[QStringLiteral("scaling")] = Value(*picture.scaling);
    if (picture.fill) entry[QStringLiteral("fill")] = Value(*picture.fill);
    return entry;
}

std::optional<DesktopPicture> pictureFor(const Value& value) {
    if (!value.dict()) return std::nullopt;
    const ValueDict& entry = *value.dict();
    auto url = entryText(entry, "url");
    if (!url) return std::nullopt;
    return DesktopPicture{*url, entryText(entry, "darkURL"), entryText(entry, "scaling"),
                          entryText(entry, "fill")};
}

// The place that shows the screen: the one whose screens hold the screen's middle, else the first.
const DesktopPlace* placeFor(const DesktopPictures::Places& places, const std::optional<Rect>& screen) {
    if (places.empty()) return nullptr;
    if (screen) {
        const Point middle{screen->midX(), screen->midY()};
        for (const auto& place : places) {
            for (const auto& frame : place.screens) {
                if (frame.contains(middle)) return &place;
            }
        }
    }
    return &places.front();
}

// Runs `done` once all of `count` parts have reported.
struct Countdown {
    int left;
    std::function<void()> done;
    void tick() {
        if (--left == 0 && done) done();
    }
};

}  // namespace

Wallpaper::Wallpaper(Settings& settings, DesktopPictures& desktop) : settings_(settings), desktop_(desktop) {}

Wallpaper::Wallpaper(Settings& settings) : Wallpaper(settings, DesktopPictures::shared()) {}

Wallpaper::~Wallpaper() = default;

std::optional<QString> Wallpaper::folderPath() {
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (support.isEmpty()) return std::nullopt;
    return standardized(support + QStringLiteral("/Pelmlight/Wallpapers"));
}

bool Wallpaper::isOwnPicture(const QString& uri) const {
    const auto folder = folderPath();
    const auto path = localPath(uri);
    return folder && path && path->startsWith(*folder + QLatin1Char('/'));
}

Wallpaper::Taken Wallpaper::importPicture(const QString& source, bool dark) {
    auto refused = [](QString problem) { return Taken{QString(), std::move(problem)}; };
    const auto folder = folderPath();
    if (!folder) return refused(QStringLiteral("There is no folder to keep wallpapers in."));
    // The file is read once, and what was checked is what is copied.
    auto contents = PictureFile::contents(source);
    if (const auto* problem = std::get_if<QString>(&contents)) return refused(*problem);
    const QByteArray& bytes = std::get<QByteArray>(contents);
    const PictureFile::Read look = PictureFile::decode(bytes, checkPixels);
    if (const auto* problem = std::get_if<QString>(&look)) return refused(*problem);
    if (!QDir().mkpath(*folder))
        return refused(QStringLiteral("The folder for wallpapers cannot be made: ") + *folder);
    const QString suffix = QFileInfo(source).suffix().toLower();
    const QString target = *folder + QLatin1Char('/') + pictureName(dark, suffix.isEmpty() ? "jpg" : suffix);
    if (auto error = writeFileAtomically(target, bytes))
        return refused(QStringLiteral("The picture could not be copied (%1).").arg(*error));
    return Taken{target, QString()};
}

Wallpaper::Taken Wallpaper::choose(const QString& source, bool dark, std::function<void()> cleaned) {
    assertMainThread();
    Taken taken = importPicture(source, dark);
    if (!taken) return taken;
    settings_.setWallpaperPath(taken.copy, dark);
    cleanUp(true, std::move(cleaned));
    return taken;
}

void Wallpaper::cleanUp(bool keepOnScreens, std::function<void()> done) {
    if (!keepOnScreens) {
        cleanUpWith(std::nullopt, false);
        if (done) done();
        return;
    }
    auto life = this->life();
    desktop_.read([this, life, done = std::move(done)](const std::optional<DesktopPictures::Places>& places,
                                                       const QString&) {
        if (life.expired()) return;
        // When the desktop cannot say what it shows, nothing is deleted: it may show any of them.
        if (places) cleanUpWith(places, true);
        if (done) done();
    });
}

void Wallpaper::cleanUpWith(const std::optional<DesktopPictures::Places>& places, bool keepOnScreens) {
    const auto folder = folderPath();
    if (!folder) return;
    // Only a folder of the program's own, never one a link leads to: ~/Pictures, say.
    const int dirFd =
        ::open(QFile::encodeName(*folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return;
    const auto closeFolder = qScopeGuard([dirFd] { ::close(dirFd); });
    std::set<QString> keep;
    if (keepOnScreens && places) {
        for (const auto& place : *places) {
            if (!place.picture) continue;
            if (auto p = localPath(place.picture->uri)) keep.insert(*p);
            if (place.picture->darkUri) {
                if (auto p = localPath(*place.picture->darkUri)) keep.insert(*p);
            }
        }
    }
    for (bool dark : {false, true}) {
        if (auto chosen = settings_.wallpaperPath(dark)) keep.insert(standardized(*chosen));
    }
    // Only the copies the program made, by their own names: whatever else stands there stays.
    for (const QString& name : QDir(*folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isCopyName(name) || keep.count(*folder + QLatin1Char('/') + name)) continue;
        const QByteArray entry = QFile::encodeName(name);
        struct stat st {};
        if (::fstatat(dirFd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Errors are passed over: the next clean-up tries again.
        ::unlinkat(dirFd, entry.constData(), 0);
    }
}

ValueDict Wallpaper::savedOriginals() const {
    auto value = settings_.defaults().value(keys::WallpaperOriginal);
    if (!value || !value->dict()) return {};
    return *value->dict();
}

bool Wallpaper::hasOriginal() const {
    for (const auto& [key, entry] : savedOriginals()) {
        if (entry.dict()) return true;
    }
    return false;
}

bool Wallpaper::hasChosenPictures() const {
    return settings_.wallpaperPath(false).has_value() || settings_.wallpaperPath(true).has_value();
}

void Wallpaper::saveOriginals(std::function<void()> done) {
    auto life = this->life();
    desktop_.read(
        [this, life, done = std::move(done)](std::optional<DesktopPictures::Places> places, const QString&) {
            if (life.expired()) return;
            if (places) saveOriginalsFrom(*places);
            if (done) done();
        });
}

void Wallpaper::saveOriginalsFrom(const DesktopPictures::Places& places) {
    ValueDict saved = savedOriginals();
    bool added = false;
    for (const auto& place : places) {
        if (place.key.isEmpty() || saved.count(place.key) || !place.picture) continue;
        // A picture of the program's own is never saved, so repeated switches keep the user's.
        if (isOwnPicture(place.picture->uri)) continue;
        DesktopPicture original = *place.picture;
        if (original.darkUri && isOwnPicture(*original.darkUri)) original.darkUri.reset();
        saved[place.key] = Value(entryFor(original));
        added = true;
    }
    if (added) settings_.defaults().set(keys::WallpaperOriginal, Value(saved));
}

void Wallpaper::restoreOriginals(std::function<void(RestoreResult)> done) {
    assertMainThread();
    auto life = this->life();
    desktop_.read([this, life, done = std::move(done)](std::optional<DesktopPictures::Places> places,
                                                       const QString& reason) {
        if (life.expired()) return;
        auto result = std::make_shared<RestoreResult>();
        if (!places) {
            result->error = reason;
            systemLog(QStringLiteral("Pelmlight: could not restore the wallpaper: ") + reason);
            if (done) done(*result);
            return;
        }
        const ValueDict saved = savedOriginals();
        std::set<QString> connected;
        for (const auto& place : *places) connected.insert(place.key);
        for (const auto& [key, entry] : saved) {
            if (!connected.count(key) && entry.dict()) ++result->waiting;
        }
        auto finish = [this, life, result, done] {
            if (life.expired()) return;
            // Pictures shown on a screen that was not restored stay; with a saved screen away, any of
            // them may still be on it, so nothing is deleted until that screen is back.
            if (result->waiting == 0) {
                cleanUp(true, [result, done] {
                    if (done) done(*result);
                });
            } else if (done) {
                done(*result);
            }
        };
        auto countdown = std::make_shared<Countdown>(Countdown{1, finish});
        for (const auto& place : *places) {
            auto it = saved.find(place.key);
            if (it == saved.end()) continue;
            const auto picture = pictureFor(it->second);
            if (!picture) continue;
            ++countdown->left;
            const QString key = place.key;
            desktop_.show(key, *picture, [this, life, key, result, countdown](std::optional<QString> error) {
                if (life.expired()) return;
                if (error) {
                    ++result->failed;
                    systemLog(QStringLiteral("Pelmlight: could not restore the wallpaper: ") + *error);
                } else {
                    ++result->restored;
                    // Only the entry of a place that got its picture back is removed.
                    ValueDict now = savedOriginals();
                    now.erase(key);
                    if (now.empty()) {
                        settings_.defaults().remove(keys::WallpaperOriginal);
                    } else {
                        settings_.defaults().set(keys::WallpaperOriginal, Value(now));
                    }
                }
                countdown->tick();
            });
        }
        countdown->tick();
    });
}

void Wallpaper::apply(bool dark, std::optional<Rect> screen, Done done) {
    assertMainThread();
    auto answer = [done = std::move(done)](std::optional<QString> error) {
        if (done) done(std::move(error));
    };
    const auto chosen = settings_.wallpaperPath(dark);
    if (!chosen) return answer(std::nullopt);
    if (!QFileInfo::exists(*chosen)) return answer(std::nullopt);
    const QString& path = *chosen;
    const bool allScreens = settings_.defaults().boolValue(keys::WallpaperAllScreens);
    auto life = this->life();
    desktop_.read([this, life, path, allScreens, screen, answer](
                      std::optional<DesktopPictures::Places> places, const QString& reason) {
        if (life.expired()) return;
        if (!places) {
            systemLog(QStringLiteral("Pelmlight: could not set the wallpaper: ") + reason);
            return answer(reason);
        }
        saveOriginalsFrom(*places);
        std::vector<QString> targets;
        if (allScreens) {
            for (const auto& place : *places) targets.push_back(place.key);
        } else if (const auto* place = placeFor(*places, screen)) {
            targets.push_back(place->key);
        }
        if (targets.empty()) return answer(std::nullopt);
        auto firstError = std::make_shared<std::optional<QString>>();
        auto countdown = std::make_shared<Countdown>(
            Countdown{static_cast<int>(targets.size()), [firstError, answer] { answer(*firstError); }});
        const DesktopPicture picture = desktop_.pictureForFile(path);
        for (const auto& key : targets) {
            desktop_.show(key, picture, [firstError, countdown](std::optional<QString> error) {
                if (error) {
                    systemLog(QStringLiteral("Pelmlight: could not set the wallpaper: ") + *error);
                    if (!*firstError) *firstError = error;
                }
                countdown->tick();
            });
        }
    });
}

// ---- The download ----

std::optional<QUrl>& Wallpaper::downloadSource() {
    static std::optional<QUrl> source;
    return source;
}

namespace {

QString downloadExtension(const QUrl& address) {
    QString suffix = QFileInfo(address.path()).suffix().toLower();
    for (const char* known : {"jpg", "jpeg", "png", "heic"}) {
        if (suffix == QLatin1String(known)) return suffix;
    }
    return QStringLiteral("jpg");
}

std::optional<QUrl> httpsAddress(const ValueDict& document, const char* key) {
    auto it = document.find(QString::fromLatin1(key));
    if (it == document.end() || !it->second.text()) return std::nullopt;
    const QUrl url(*it->second.text(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https")) return std::nullopt;
    return url;
}

// Steps 4 to 8 of the download, on the worker thread: the pair of stored files, or nothing.
std::optional<std::pair<QString, QString>> fetchPair(const QUrl& source,
                                                     const std::optional<QString>& folder) {
    if (!folder) return std::nullopt;
    FetchSession session;
    const FetchResult document = session.get(source, {Wallpaper::maxDocumentBytes});
    if (!document.ok()) return std::nullopt;
    auto parsed = parseJsonObject(document.body);
    auto* object = std::get_if<ValueDict>(&parsed);
    if (!object) return std::nullopt;
    const auto light = httpsAddress(*object, "light");
    const auto dark = httpsAddress(*object, "dark");
    if (!light || !dark) return std::nullopt;

    auto store = [&](const QUrl& address, bool isDark) -> std::optional<QString> {
        const FetchResult picture = session.get(address, {Wallpaper::maxPictureBytes});
        if (!picture.ok()) return std::nullopt;
        if (!bytesDecodeWhole(picture.body)) return std::nullopt;
        if (!QDir().mkpath(*folder)) return std::nullopt;
        const QString path = *folder + QLatin1Char('/') + pictureName(isDark, downloadExtension(address));
        if (writeFileAtomically(path, picture.body)) return std::nullopt;
        return path;
    };
    auto lightFile = store(*light, false);
    if (!lightFile) return std::nullopt;
    auto darkFile = store(*dark, true);
    if (!darkFile) return std::nullopt;
    return std::make_pair(*lightFile, *darkFile);
}

}  // namespace

void Wallpaper::download(std::function<void(bool)> completion) {
    assertMainThread();
    const auto source = downloadSource();
    if (!source || isDownloading_) {
        if (completion) completion(false);
        return;
    }
    isDownloading_ = true;
    auto life = this->life();
    const auto folder = folderPath();
    // A thread of its own that nothing waits for: a quit during a download does not wait for it.
    std::thread([this, life, source = *source, folder, completion = std::move(completion)] {
        auto pair = fetchPair(source, folder);
        onMainThread(nullptr, [this, life, pair, completion] {
            if (life.expired()) return;
            finishDownload(pair, completion);
        });
    }).detach();
}

void Wallpaper::finishDownload(std::optional<std::pair<QString, QString>> pair,
                               std::function<void(bool)> completion) {
    isDownloading_ = false;
    if (!pair) {
        if (completion) completion(false);
        return;
    }
    settings_.setWallpaperPath(pair->first, false);
    settings_.setWallpaperPath(pair->second, true);
    cleanUp(true, [completion = std::move(completion)] {
        if (completion) completion(true);
    });
}

}  // namespace pelm
