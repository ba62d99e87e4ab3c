// Wallpapers for Light and Dark Mode: choosing, applying with the saved desktop pictures, restoring,
// tidying the folder, and the download against a loopback server.

#include "system/wallpaper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "fakes.h"
#include "platform/http_fetch.h"
#include "platform/loopback_server.h"
#include "store/fixture.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

// Joins the path as it stands, without percent-encoding, so it suits paths that need none.
QString uriOf(const QString& path) {
    return QStringLiteral("file://") + path;
}

// The dark address is the light one with "-dark" added, so a test can tell whether the two were
// swapped or one was lost when saved and restored.
DesktopPlace place(const char* key, Rect frame, const QString& uri) {
    return DesktopPlace{QString::fromLatin1(key),
                        {frame},
                        DesktopPicture{uri, uri + QStringLiteral("-dark"), QStringLiteral("scaled"),
                                       QStringLiteral("#123456")}};
}

// A small but complete picture that really decodes. The download test compares a stored file with
// a second call, so the bytes must come out the same each time.
QByteArray pngBytes() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs Wallpaper against a scripted desktop with two screens side by side, "1" on the left and "2"
// on the right. Tests choose pictures made in sources, apply or restore them, then look at three
// things: what the desktop shows, which originals the defaults hold and which copies lie in the
// wallpaper folder. Later members refer to earlier ones, so their order matters.
struct WallpaperTest : ::testing::Test {
    DefaultsFolder folder;
    std::unique_ptr<UserDefaults> defaults = folder.open();
    Settings settings{*defaults};
    fakes::DesktopPictures desktop;
    Wallpaper wallpaper{settings, desktop};
    QTemporaryDir sources;
    const Rect left = Rect::of(0, 0, 1600, 1000);
    const Rect right = Rect::of(1600, 0, 1280, 1024);

    void SetUp() override {
        // The link must go first: removeRecursively() on a linked folder would empty the folder it
        // leads to. Wiping the folder lets the file counts in the tests start from zero.
        if (QFileInfo(*Wallpaper::folderPath()).isSymLink()) QFile::remove(*Wallpaper::folderPath());
        QDir(*Wallpaper::folderPath()).removeRecursively();
        desktop.places = {place("1", left, "file:///home/me/beach.jpg"),
                          place("2", right, "file:///home/me/hills.jpg")};
    }

    // Writes the same PNG bytes whatever the name says, so "noextension" is a real picture too.
    // The file is closed when f goes out of scope, before the caller can use the path.
    QString picture(const QString& name) {
        QString path = sources.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(pngBytes());
        return path;
    }
    QStringList folderFiles() const {
        return QDir(*Wallpaper::folderPath()).entryList(QDir::Files, QDir::Name);
    }
    // Gives an empty dictionary when nothing is saved or the value is no dictionary, so size() and
    // count() can be used without a check.
    ValueDict saved() const {
        auto v = defaults->value(keys::WallpaperOriginal);
        return v && v->dict() ? *v->dict() : ValueDict{};
    }
};

}  // namespace

TEST_F(WallpaperTest, TheFolderIsInTheUsersDataFolder) {
    EXPECT_TRUE(Wallpaper::folderPath()->endsWith("/.local/share/Pelmlight/Wallpapers"));
}

TEST_F(WallpaperTest, AChosenPictureIsCopiedUnderANewName) {
    ASSERT_TRUE(wallpaper.choose(picture("Sunset.PNG"), true));
    const auto dark = settings.wallpaperPath(true);
    ASSERT_TRUE(dark);
    const QString name = QFileInfo(*dark).fileName();
    // The source name is dropped and replaced by the mode and an upper-case UUID; of "Sunset.PNG"
    // just the extension survives, in lower case.
    EXPECT_TRUE(
        QRegularExpression("^dark-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$")
            .match(name)
            .hasMatch())
        << name.toStdString();
    EXPECT_TRUE(dark->startsWith(*Wallpaper::folderPath()));
    EXPECT_TRUE(wallpaper.hasChosenPictures());

    ASSERT_TRUE(wallpaper.choose(picture("noextension"), false));
    EXPECT_TRUE(settings.wallpaperPath(false)->startsWith(*Wallpaper::folderPath() + "/light-"));
    // A name without an extension gets ".jpg", although the bytes here are PNG: the ending comes
    // from the name, not from the content.
    EXPECT_TRUE(settings.wallpaperPath(false)->endsWith(".jpg"));
}

// A picture counts only when it decodes whole: a header that looks right is not enough.
TEST_F(WallpaperTest, ACutPictureChangesNothing) {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Varied pixels keep the encoded file from shrinking to almost nothing, so that half of it
        // is a real loss of picture data. Each channel wraps at 256 to stay in range.
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    for (const char* format : {"png", "jpg"}) {
        SCOPED_TRACE(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, format));
        const QString whole = sources.path() + "/whole." + format;
        const QString cut = sources.path() + "/cut." + format;
        // Writes both files from the same bytes: the cut one keeps the first half, header
        // included. Each file is closed at the end of its round, before choose() reads it.
        for (const auto& [path, size] : {std::pair{whole, bytes.size()}, std::pair{cut, bytes.size() / 2}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes.left(size));
        }
        EXPECT_FALSE(wallpaper.choose(cut, false));
        EXPECT_FALSE(wallpaper.hasChosenPictures());
        // The whole file is accepted, which shows that the cut, not the format or the pixels,
        // caused the refusal above.
        EXPECT_TRUE(wallpaper.choose(whole, false));
        // Forgets the choice, so that the next format's check for no chosen pictures starts from
        // an empty setting.
        settings.setWallpaperPath(std::nullopt, false);
    }
}

TEST_F(WallpaperTest, AFileThatIsNoPictureChangesNothing) {
    const QString text = sources.path() + "/notes.png";
    QFile f(text);
    f.open(QIODevice::WriteOnly);
    f.write("just words");
    f.close();
    EXPECT_FALSE(wallpaper.choose(text, false));
    EXPECT_FALSE(wallpaper.hasChosenPictures());
    // The picture is checked before the folder is made, so a refusal leaves no empty folder
    // behind.
    EXPECT_FALSE(QDir(*Wallpaper::folderPath()).exists());
}

TEST_F(WallpaperTest, AReplacedPictureStaysWhileAScreenShowsIt) {
    ASSERT_TRUE(wallpaper.choose(picture("a.png"), false));
    const QString old = *settings.wallpaperPath(false);
    // Puts the first copy on screen "1" by hand, without apply(), so no original is saved and the
    // screen alone keeps the file.
    desktop.places[0].picture->uri = uriOf(old);
    ASSERT_TRUE(wallpaper.choose(picture("b.png"), false));
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_EQ(folderFiles().size(), 2);
    // Once no screen shows the old copy and no setting names it, the clean-up may remove it. The
    // newer copy stays because it is still chosen.
    desktop.places[0].picture->uri = "file:///home/me/beach.jpg";
    wallpaper.cleanUp(true);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(folderFiles().size(), 1);
}

TEST_F(WallpaperTest, TheFirstApplySavesEveryPlaceAndChangesOnlyTheTarget) {
    ASSERT_TRUE(wallpaper.choose(picture("dark.png"), true));
    // The outer optional tells whether the callback ran at all; the inner one holds the error text
    // and is empty on success.
    std::optional<std::optional<QString>> result;
    wallpaper.apply(true, right, [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    ASSERT_EQ(desktop.shown.size(), 1u);
    // The right frame belongs to place "2", so that place alone gets the picture.
    EXPECT_EQ(desktop.shown[0].first, "2");
    EXPECT_EQ(desktop.shown[0].second.uri, uriOf(*settings.wallpaperPath(true)));
    EXPECT_EQ(desktop.places[0].picture->uri, "file:///home/me/beach.jpg");

    const ValueDict originals = saved();
    // Both places are saved although one was changed, so a later apply to the other screen needs
    // no new saving.
    ASSERT_EQ(originals.size(), 2u);
    const ValueDict& first = *originals.at("1").dict();
    EXPECT_EQ(first.at("url"), Value("file:///home/me/beach.jpg"));
    EXPECT_EQ(first.at("darkURL"), Value("file:///home/me/beach.jpg-dark"));
    EXPECT_EQ(first.at("scaling"), Value("scaled"));
    EXPECT_EQ(first.at("fill"), Value("#123456"));
    EXPECT_TRUE(wallpaper.hasOriginal());

    // A second apply saves nothing new: the pictures now shown are the program's own.
    wallpaper.apply(true, left);
    // Saving again here would replace the original of screen "2" with the program's own picture
    // and lose what the user had.
    EXPECT_EQ(saved(), originals);
    EXPECT_EQ(desktop.shown.back().first, "1");
}

TEST_F(WallpaperTest, NoGivenScreenMeansTheMainOneAndAllScreensMeansEvery) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    wallpaper.apply(false, std::nullopt);
    ASSERT_EQ(desktop.shown.size(), 1u);
    // With no screen given, the picture goes to place "1", the first in the list.
    EXPECT_EQ(desktop.shown[0].first, "1");
    defaults->set(keys::WallpaperAllScreens, true);
    wallpaper.apply(false, right);
    // The setting overrides the given screen: one call from before plus one for each of the two
    // places makes three.
    EXPECT_EQ(desktop.shown.size(), 3u);
}

TEST_F(WallpaperTest, NothingChosenOrAMissingFileDoesNothing) {
    wallpaper.apply(false, left);
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    // The setting still names the copy but the file is gone; apply() must notice this before it
    // saves originals or touches a screen.
    QFile::remove(*settings.wallpaperPath(false));
    wallpaper.apply(false, left);
    EXPECT_TRUE(desktop.shown.empty());
    EXPECT_FALSE(wallpaper.hasOriginal());
}

TEST_F(WallpaperTest, AScreenThatAlreadyShowsOurPictureIsNotSaved) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    // Screen "2" shows the program's copy with nothing saved for it. Saving that as an original
    // would make a later restore bring back the program's picture.
    desktop.places[1].picture->uri = uriOf(*settings.wallpaperPath(false));
    wallpaper.apply(false, left);
    EXPECT_EQ(saved().size(), 1u);
    EXPECT_TRUE(saved().count("1"));
}

TEST_F(WallpaperTest, ADesktopWithoutPicturesFailsAndSaysSo) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    // The same text must reach both the callback and the log line, so the caller can show the
    // reason.
    desktop.absent = QStringLiteral("this desktop keeps no pictures that Pelmlight can change");
    std::optional<std::optional<QString>> result;
    testing::internal::CaptureStderr();
    wallpaper.apply(false, left, [&](std::optional<QString> e) { result = e; });
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(**result, *desktop.absent);
    EXPECT_NE(log.find("Pelmlight: could not set the wallpaper: this desktop keeps no pictures"),
              std::string::npos);
    // Nothing was changed, so nothing may count as saved; otherwise a restore would be offered for
    // no reason.
    EXPECT_FALSE(wallpaper.hasOriginal());
}

TEST_F(WallpaperTest, ARefusedPlaceIsLoggedAndTheOthersAreStillSet) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    defaults->set(keys::WallpaperAllScreens, true);
    desktop.refusing = {"1"};
    std::optional<std::optional<QString>> result;
    testing::internal::CaptureStderr();
    wallpaper.apply(false, left, [&](std::optional<QString> e) { result = e; });
    const std::string log = testing::internal::GetCapturedStderr();
    // The count includes the refused call for "1", so two calls are recorded although one screen
    // changed.
    EXPECT_EQ(desktop.shown.size(), 2u);
    EXPECT_EQ(desktop.places[1].picture->uri, uriOf(*settings.wallpaperPath(false)));
    ASSERT_TRUE(result && *result);
    EXPECT_NE(log.find("Pelmlight: could not set the wallpaper: refused"), std::string::npos);
    // The original of the refusing screen is saved as well.
    EXPECT_EQ(saved().size(), 2u);
}

TEST_F(WallpaperTest, RestoringBringsBackExactlyWhatWasSavedAndKeepsTheChosenPictures) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    ASSERT_TRUE(wallpaper.choose(picture("d.png"), true));
    // A copy taken before apply(), to compare whole pictures afterwards: address, dark address,
    // scaling and fill.
    const auto before = desktop.places;
    defaults->set(keys::WallpaperAllScreens, true);
    wallpaper.apply(true, left);
    std::optional<Wallpaper::RestoreResult> result;
    wallpaper.restoreOriginals([&](Wallpaper::RestoreResult r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->restored, 2);
    EXPECT_EQ(result->failed, 0);
    EXPECT_EQ(desktop.places[0].picture, before[0].picture);
    EXPECT_EQ(desktop.places[1].picture, before[1].picture);
    EXPECT_FALSE(wallpaper.hasOriginal());
    // The key itself must go, not just its contents: an empty dictionary left behind would fail
    // here.
    EXPECT_FALSE(defaults->contains(keys::WallpaperOriginal));
    EXPECT_EQ(folderFiles().size(), 2);  // the chosen Light and Dark pictures
}

TEST_F(WallpaperTest, RestoringWithAScreenUnpluggedKeepsItsSavedPictureAndEveryFile) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    defaults->set(keys::WallpaperAllScreens, true);
    wallpaper.apply(false, left);
    // Kept now because the place is about to leave the list, and its picture is needed again when
    // the screen returns.
    const QString shownOnRight = desktop.places[1].picture->uri;
    // The right screen is unplugged, and then a new picture is chosen.
    desktop.places.pop_back();
    ASSERT_TRUE(wallpaper.choose(picture("l2.png"), false));
    const QStringList files = folderFiles();
    // Two copies: the new choice, and the earlier one that the left screen still shows.
    ASSERT_EQ(files.size(), 2);

    std::optional<Wallpaper::RestoreResult> result;
    wallpaper.restoreOriginals([&](Wallpaper::RestoreResult r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->restored, 1);
    // A saved picture whose place is absent counts as waiting, not as failed, and its entry stays
    // for a later restore.
    EXPECT_EQ(result->waiting, 1);
    EXPECT_EQ(desktop.places[0].picture->uri, "file:///home/me/beach.jpg");
    // The unplugged screen's saved picture stays, and so does the picture it may still show.
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_TRUE(saved().count("2"));
    // After the restore no listed screen shows the older copy, yet it stays: the entry still saved
    // for "2" means the absent screen may be using it.
    EXPECT_EQ(folderFiles(), files);
    EXPECT_TRUE(QFile::exists(QUrl(shownOnRight).toLocalFile()));

    // Plugged in again, the next restore brings it back too and tidies the folder.
    desktop.places.push_back(place("2", right, shownOnRight));
    wallpaper.restoreOriginals();
    EXPECT_EQ(desktop.places[1].picture->uri, "file:///home/me/hills.jpg");
    EXPECT_FALSE(wallpaper.hasOriginal());
    // With both originals back, nothing holds the older copy any longer, and just the chosen
    // picture remains.
    EXPECT_EQ(folderFiles().size(), 1);
}

TEST_F(WallpaperTest, ARefusedRestoreKeepsTheSavedPictureAndTheFileOnScreen) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    defaults->set(keys::WallpaperAllScreens, true);
    wallpaper.apply(false, left);
    const QString shown = QUrl(desktop.places[0].picture->uri).toLocalFile();
    ASSERT_TRUE(wallpaper.choose(picture("l2.png"), false));  // the first file is now only shown
    // Set after apply(), so both screens already show the first copy when "1" starts to refuse.
    desktop.refusing = {"1"};
    std::optional<Wallpaper::RestoreResult> result;
    testing::internal::CaptureStderr();
    wallpaper.restoreOriginals([&](Wallpaper::RestoreResult r) { result = r; });
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->restored, 1);
    EXPECT_EQ(result->failed, 1);
    EXPECT_NE(log.find("Pelmlight: could not restore the wallpaper: refused"), std::string::npos);
    // The entry for "2" is dropped because its restore worked; the one for "1" stays so that the
    // restore can be tried again.
    EXPECT_EQ(saved().size(), 1u);
    EXPECT_TRUE(saved().count("1"));
    EXPECT_TRUE(QFile::exists(shown));
}

TEST_F(WallpaperTest, ADesktopThatCannotBeAskedKeepsEverything) {
    ASSERT_TRUE(wallpaper.choose(picture("l.png"), false));
    defaults->set(keys::WallpaperAllScreens, true);
    wallpaper.apply(false, left);
    // Set after apply() has saved two originals, so the restore has something to lose when the
    // desktop gives no answer.
    desktop.absent = QStringLiteral("the Plasma shell did not answer");
    std::optional<Wallpaper::RestoreResult> result;
    testing::internal::CaptureStderr();
    wallpaper.restoreOriginals([&](Wallpaper::RestoreResult r) { result = r; });
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, *desktop.absent);
    // Without an answer it is unknown which screens are there, so neither entry may be dropped.
    EXPECT_EQ(saved().size(), 2u);
}

// In a folder of its own the clean-up removes only the copies the program made; and a Wallpapers folder
// that is a link, to ~/Pictures say, loses nothing of what the link leads to.
TEST_F(WallpaperTest, TheCleanUpRemovesOnlyItsOwnCopiesAndFollowsNoLink) {
    const QString own = *Wallpaper::folderPath();
    ASSERT_TRUE(QDir().mkpath(own + "/Album"));
    const QString kept = sources.path() + "/kept.jpg";
    // These must survive: a file of another kind, one in a subfolder, one outside the folder, and
    // one that has the "light-" prefix but no UUID after it.
    const QStringList others{own + "/notes.txt", own + "/Album/a.jpg", kept, own + "/light-photo.jpg"};
    for (const QString& path : others) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The name has exactly the form of the program's own copies, so the name alone cannot save it:
    // the entry has to be recognised as a link.
    const QString link = own + "/dark-00000000-0000-0000-0000-000000000000.jpg";
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(wallpaper.choose(picture("a.png"), false));
    const QString first = *settings.wallpaperPath(false);
    ASSERT_TRUE(wallpaper.choose(picture("b.png"), false));
    // The clean-up did run and removed the replaced copy; without this, the surviving files would
    // prove nothing.
    EXPECT_FALSE(QFile::exists(first));
    for (const QString& path : others) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString pictures = sources.path() + "/Pictures";
    ASSERT_TRUE(QDir().mkpath(pictures + "/2025"));
    const QStringList mine{pictures + "/holiday.jpg", pictures + "/2025/beach.jpg"};
    for (const QString& path : mine) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The real folder has to go before a link can take its name.
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QFile::link(pictures, own));
    ASSERT_TRUE(wallpaper.choose(picture("c.png"), false));
    ASSERT_TRUE(wallpaper.choose(picture("d.png"), true));
    // Replaces the dark choice, so that there is a spare copy to tidy while the folder is a link.
    ASSERT_TRUE(wallpaper.choose(picture("e.png"), true));
    wallpaper.cleanUp(false);
    for (const QString& path : mine) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    // Removes the link itself, not the folder it points to, before sources deletes that folder and
    // leaves the link dangling.
    QFile::remove(own);
}

// Opening a pipe to read it waits for a writer, for ever: a pipe is refused before it is opened. The
// writer here comes after a while, so that a wait shows as the time taken, not as a test without end.
TEST_F(WallpaperTest, APipeIsRefusedAtOnceAndSaysWhy) {
    const QString pipe = sources.path() + "/photo.jpg";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::atomic<bool> done{false};
    // The thread borrows done and pipe by reference, so it must be joined before they go out of
    // scope. No ASSERT may stand between here and join(): its early return would destroy a running
    // thread object and end the whole program.
    std::thread writer([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Runs only if choose() is still busy after two seconds. Up to 500 tries, 10 ms apart,
        // give a blocked reader about five seconds to be let go.
        for (int tries = 0; !done && tries < 500; ++tries) {
            // With O_NONBLOCK, opening for writing fails while nobody has the pipe open for
            // reading. A descriptor therefore means a reader is there, and opening the pipe lets
            // it go on.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    QElapsedTimer took;
    took.start();
    const auto taken = wallpaper.choose(pipe, false);
    const qint64 milliseconds = took.elapsed();
    // Must come before join(), or the join would wait for the writer's full time.
    done = true;
    writer.join();
    EXPECT_FALSE(taken);
    // Well under the writer's two-second delay, so a choose() that waited for the writer cannot
    // pass.
    EXPECT_LT(milliseconds, 1000);
    EXPECT_EQ(taken.problem, "Only a picture file can be a wallpaper, not a pipe or a device.");
    EXPECT_FALSE(wallpaper.hasChosenPictures());
}

namespace {

// The checksum that ends a PNG chunk, worked out bit by bit; slow, but it is used on just 17
// bytes.
std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be widened
        // with ones and spoil the upper 24 bits.
        crc ^= static_cast<std::uint8_t>(byte);
        // 0 - (crc & 1) is all ones when the lowest bit is set and zero when it is not, so the
        // constant is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header says it is `width` by `height`.
QByteArray pngSaying(std::uint32_t width, std::uint32_t height) {
    QByteArray bytes = pngBytes();
    // Width and height are stored with the highest byte first, at offsets 16 and 20. For 30000,
    // which is 0x7530, the shifts 24, 16, 8 and 0 give 00 00 75 30.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char(width >> (24 - 8 * i));
        bytes[20 + i] = char(height >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and its 13 data bytes, offsets 12 to 28, and is stored
    // at 29. It must match the new size, or a reader would reject the header as damaged before
    // looking at the size.
    const std::uint32_t crc = crc32(bytes.mid(12, 17));
    for (int i = 0; i < 4; ++i) bytes[29 + i] = char(crc >> (24 - 8 * i));
    return bytes;
}

}  // namespace

// 8000 x 6000 is a common photo; its pixels take more than the 128 MB Qt decodes by default.
TEST_F(WallpaperTest, APhotoOfManyMegapixelsIsTakenAndOneTooLargeSaysWhy) {
    // 8000 x 6000 at three bytes a pixel is 144,000,000 bytes, about 137 MiB, so the default limit
    // would refuse it.
    QImage photo(8000, 6000, QImage::Format_RGB888);
    photo.fill(QColor(40, 90, 140));
    for (const char* format : {"jpg", "png"}) {
        SCOPED_TRACE(format);
        const QString path = sources.path() + "/photo." + format;
        ASSERT_TRUE(photo.save(path, format, 90));
        const auto taken = wallpaper.choose(path, true);
        EXPECT_TRUE(taken) << taken.problem.toStdString();
        // The result carries the path of the stored copy, which must be the one the settings now
        // name.
        EXPECT_EQ(settings.wallpaperPath(true), taken.copy);
    }
    const QString huge = sources.path() + "/huge.png";
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header claims 600 million pixels while the data holds 8 x 6. A message that names the
    // claimed size shows that the header was read and the limit applied without a full decode.
    f.write(pngSaying(30000, 20000));
    f.close();
    const auto refused = wallpaper.choose(huge, false);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.problem,
              "This picture is too large (30000 × 20000 pixels): pick one of up to 134 megapixels.");
    EXPECT_FALSE(settings.wallpaperPath(false));
}

// ---- The download ----

namespace {

// Made once for all the download tests: the openssl tool takes a while.
const TlsIdentity& loopbackIdentity() {
    static const TlsIdentity identity = TlsIdentity::make().value();
    return identity;
}

// Adds a local HTTPS server that plays the download source. A test sets the routes, calls
// download() and then looks at the settings and at what the server was asked for and sent.
struct DownloadTest : WallpaperTest {
    LoopbackServer server{loopbackIdentity()};

    void SetUp() override {
        // This override replaces the base SetUp(), so it has to be called by name, or the folder
        // would not be wiped and the desktop would have no places.
        WallpaperTest::SetUp();
        // The server presents this same certificate; unless it is trusted, the TLS connection
        // would fail before any request.
        FetchSession::trustForTests({loopbackIdentity().certificate});
        Wallpaper::downloadSource() = server.url("/pair.json");
    }
    QString url(const QString& path) const { return server.url(path).toString(); }
    void TearDown() override {
        // The source and the trusted certificates are static and outlive the fixture. Left set,
        // the source would reach the test that needs none and point to a server that is gone.
        Wallpaper::downloadSource().reset();
        FetchSession::trustForTests({});
    }
    void serveDocument(const QString& light, const QString& dark) {
        // Sets the body alone, so a status given to the route earlier stays. arg() with two values
        // fills both places in one pass, so a percent sign inside an address is not taken for a
        // placeholder.
        server.route("/pair.json").body =
            QStringLiteral(R"({"light": "%1", "dark": "%2"})").arg(light, dark).toUtf8();
    }
    // Waits for the callback and passes on its value. An empty result means the time ran out,
    // which differs from false, so comparing with either true or false fails on a hang.
    std::optional<bool> download(int milliseconds = 60000) {
        std::optional<bool> result;
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        wallpaper.download([&](bool ok) {
            result = ok;
            loop.quit();
        });
        // The callback may already have run inside download(). Its quit() then came before exec()
        // and has no effect, so entering the loop would wait for the whole timeout.
        if (!result) loop.exec();
        return result;
    }
};

}  // namespace

TEST_F(WallpaperTest, WithoutASourceTheDownloadEndsAtOnce) {
    std::optional<bool> result;
    // There is no event loop here, so the callback has to run before download() returns. The plain
    // fixture is used because it sets no source.
    wallpaper.download([&](bool ok) { result = ok; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_FALSE(wallpaper.isDownloading());
}

TEST_F(DownloadTest, APairIsFetchedStoredAndChosen) {
    // The ending is taken from the path part, without "?size=big", and put in lower case, as it is
    // for a picture chosen from disk.
    serveDocument(url("/l.png"), url("/d.JPG?size=big"));
    server.route("/l.png").body = pngBytes();
    server.route("/d.JPG?size=big").body = pngBytes();
    EXPECT_EQ(download(), true);
    EXPECT_FALSE(wallpaper.isDownloading());
    const auto light = settings.wallpaperPath(false);
    const auto dark = settings.wallpaperPath(true);
    ASSERT_TRUE(light && dark);
    EXPECT_TRUE(QFileInfo(*light).fileName().startsWith("light-"));
    EXPECT_TRUE(light->endsWith(".png"));
    EXPECT_TRUE(dark->endsWith(".jpg"));
    QFile f(*dark);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are stored as they came, not decoded and encoded again.
    EXPECT_EQ(f.readAll(), pngBytes());
    // The document comes first, then the light picture, then the dark one.
    EXPECT_EQ(server.requested(), (QStringList{"/pair.json", "/l.png", "/d.JPG?size=big"}));
}

TEST_F(DownloadTest, AnAddressThatIsNotHttpsLoadsNothing) {
    // Just the light address is wrong, yet the dark picture is not requested either: both
    // addresses are checked before the first picture is loaded.
    serveDocument(QStringLiteral("http://127.0.0.1:1/l.png"), url("/d.png"));
    EXPECT_EQ(download(), false);
    EXPECT_EQ(server.requested(), QStringList{"/pair.json"});
    EXPECT_FALSE(wallpaper.hasChosenPictures());
}

TEST_F(DownloadTest, AWrongDocumentOrStatusGivesFalse) {
    // Valid JSON, but an array where an object is expected.
    server.route("/pair.json").body = R"(["light", "dark"])";
    EXPECT_EQ(download(), false);
    // Replaces the whole answer, status included: an object that lacks the "dark" entry.
    server.route("/pair.json") = {R"({"light": "x"})", 200};
    EXPECT_EQ(download(), false);
    serveDocument(url("/l.png"), url("/d.png"));
    // The document is good again, so the status alone must make this one fail.
    server.route("/pair.json").status = 500;
    EXPECT_EQ(download(), false);
    server.route("/pair.json").status = 200;
    // The dark picture is fine and the light one is not; a pair is taken whole or not at all, so
    // neither is chosen.
    server.route("/l.png").body = "not a picture";
    server.route("/d.png").body = pngBytes();
    EXPECT_EQ(download(), false);
    EXPECT_FALSE(wallpaper.hasChosenPictures());
}

TEST_F(DownloadTest, ADocumentOverItsLimitIsCutOffWhileItArrives) {
    LoopbackServer::Answer endless{R"({"light": ")", 200, LoopbackServer::Ending::endless};
    server.route("/pair.json") = endless;
    EXPECT_EQ(download(), false);
    // Counts what the server managed to send, including bytes that were still in socket buffers
    // when the connection was cut, so the bound is kept loose.
    EXPECT_LT(server.sent(), 16LL * 1024 * 1024);
    EXPECT_TRUE(server.requested() == QStringList{"/pair.json"});
}

TEST_F(DownloadTest, APictureOverFortyMebibytesIsCutOffWhileItArrives) {
    serveDocument(url("/l.png"), url("/d.png"));
    LoopbackServer::Answer huge{{}, 200, LoopbackServer::Ending::endless};
    // Far more than the limit, so that a download which ran to its end would stand out clearly in
    // the count.
    huge.endlessBytes = 400LL * 1024 * 1024;
    server.route("/l.png") = huge;
    EXPECT_EQ(download(), false);
    EXPECT_LT(server.sent(), 80LL * 1024 * 1024);
    // The lower bound shows that the transfer was stopped for passing the limit, not for some
    // earlier reason.
    EXPECT_GE(server.sent(), Wallpaper::maxPictureBytes);
    EXPECT_FALSE(wallpaper.hasChosenPictures());

    // A length that says too much ends it before the body.
    LoopbackServer::Answer claimed{{}, 200, LoopbackServer::Ending::endless};
    // One byte over the limit is enough to be refused, and the claim matches what the server would
    // really send.
    claimed.claimedLength = claimed.endlessBytes = Wallpaper::maxPictureBytes + 1;
    server.route("/l.png") = claimed;
    // The counter adds up over requests. The first part already sent at least maxPictureBytes,
    // which would break the bound below.
    server.resetSent();
    EXPECT_EQ(download(), false);
    EXPECT_LT(server.sent(), 16LL * 1024 * 1024);
}

TEST_F(DownloadTest, OnlyOneDownloadRunsAtATime) {
    serveDocument(url("/l.png"), url("/d.png"));
    server.route("/l.png").body = pngBytes();
    server.route("/d.png").body = pngBytes();
    std::optional<bool> second;
    QEventLoop loop;
    wallpaper.download([&](bool) { loop.quit(); });
    // The download is still running when the call returns: its callback needs the event loop,
    // which has not started yet.
    EXPECT_TRUE(wallpaper.isDownloading());
    wallpaper.download([&](bool ok) { second = ok; });
    // The second call is turned down at once, through its own callback, and leaves the first one
    // running.
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second);
    // Ends the wait after 30 seconds if the first download never reports; isDownloading() would
    // then still be true and the last check would fail.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(wallpaper.isDownloading());
}
