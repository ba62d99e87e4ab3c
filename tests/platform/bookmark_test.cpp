#include "platform/bookmark.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/value.h"

using namespace pelm;

namespace {

void write(const QString& path, const QByteArray& text = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A bookmark as earlier versions saved it: path, device and inode, no birth time.
QByteArray earlierBookmark(const QString& path) {
    auto made = parseJsonObject(*Bookmark::make(path));
    auto dict = std::get<ValueDict>(made);
    dict.erase("birthTime");
    return toJson(dict);
}

bool keepsBirthTimes(const QString& folder) {
    const QString probe = folder + "/probe";
    write(probe);
    const bool kept = std::get<ValueDict>(parseJsonObject(*Bookmark::make(probe))).count("birthTime") > 0;
    QFile::remove(probe);
    return kept;
}

// Saves `path` the way careful editors do: a new file, renamed over the old one.
void saveSafely(const QString& path, const QByteArray& text) {
    write(path + ".new", text);
    ASSERT_TRUE(QFile::remove(path) || !QFile::exists(path));
    ASSERT_TRUE(QFile::rename(path + ".new", path));
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class ScopedHome {
  public:
    explicit ScopedHome(const QString& home) : before_(qgetenv("HOME")) {
        qputenv("HOME", home.toLocal8Bit());
    }
    ~ScopedHome() { qputenv("HOME", before_); }

  private:
    QByteArray before_;
};

}  // namespace

TEST(Bookmark, FollowsARenameWithinTheFolderAndGivesUpOnADeletedItem) {
    QTemporaryDir dir;
    if (!keepsBirthTimes(dir.path())) GTEST_SKIP() << "this file system keeps no birth times";
    const QString original = dir.path() + "/notes.txt";
    write(original);
    auto bookmark = Bookmark::make(original);
    ASSERT_TRUE(bookmark);
    auto resolved = Bookmark::resolve(*bookmark);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, original);
    EXPECT_FALSE(resolved->stale);

    const QString renamed = dir.path() + "/notes renamed; $(true).txt";
    ASSERT_TRUE(QFile::rename(original, renamed));
    resolved = Bookmark::resolve(*bookmark);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, renamed);
    EXPECT_TRUE(resolved->stale);

    QFile::remove(renamed);
    EXPECT_FALSE(Bookmark::resolve(*bookmark));
    EXPECT_FALSE(Bookmark::resolve("not a bookmark"));
    EXPECT_FALSE(Bookmark::make(dir.path() + "/missing"));
}

// The file system hands a freed inode to the next new file: after a safe save of the chosen file, the
// next file saved in its folder carries the inode the chosen one had.
TEST(Bookmark, ANewFileWithTheFreedInodeOfTheItemIsNotTheItem) {
    QTemporaryDir dir;
    const QString report = dir.path() + "/report.txt";
    const QString helper = dir.path() + "/helper.desktop";
    write(report, "first draft\n");
    const ino_t chosenInode = inodeOf(report);
    const auto bookmark = Bookmark::make(report);
    ASSERT_TRUE(bookmark);
    saveSafely(report, "second draft\n");
    write(helper, "[Desktop Entry]\nType=Application\nExec=touch ran\n");
    if (inodeOf(helper) != chosenInode) GTEST_SKIP() << "this file system did not hand the inode on";

    // The saved path still names a file: that is the item, and the bookmark takes its new identity.
    auto resolved = Bookmark::resolve(*bookmark);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, report);
    EXPECT_TRUE(resolved->stale);
    const auto renewed = Bookmark::make(report);
    resolved = Bookmark::resolve(*renewed);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, report);
    EXPECT_FALSE(resolved->stale);

    // The item is deleted, and the next new file takes its inode: nothing is found, nothing guessed.
    const ino_t renewedInode = inodeOf(report);
    ASSERT_TRUE(QFile::remove(report));
    const QString other = dir.path() + "/other.desktop";
    write(other, "[Desktop Entry]\nType=Application\nExec=touch ran\n");
    if (inodeOf(other) != renewedInode) GTEST_SKIP() << "this file system did not hand the inode on";
    EXPECT_FALSE(Bookmark::resolve(*renewed));
    EXPECT_FALSE(Bookmark::resolve(earlierBookmark(other).replace("other.desktop", "report.txt")));
}

TEST(Bookmark, ABookmarkOfAnEarlierVersionStillResolves) {
    QTemporaryDir home;
    ScopedHome scoped(home.path());
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents") && QDir(home.path()).mkpath("Projects/2026"));
    const QString original = home.path() + "/Documents/report.txt";
    write(original);
    const QByteArray earlier = earlierBookmark(original);

    // At its path it is the item; the bookmark is renewed with what this version saves.
    auto resolved = Bookmark::resolve(earlier);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, original);
    EXPECT_EQ(resolved->stale, keepsBirthTimes(home.path()));

    // Moved under the same name: followed. Renamed, there is nothing but the inode: not the item.
    const QString moved = home.path() + "/Projects/2026/report.txt";
    ASSERT_TRUE(QFile::rename(original, moved));
    resolved = Bookmark::resolve(earlier);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, moved);
    EXPECT_TRUE(resolved->stale);
    ASSERT_TRUE(QFile::rename(moved, home.path() + "/Projects/2026/report (final).txt"));
    EXPECT_FALSE(Bookmark::resolve(earlier));
}

TEST(Bookmark, FollowsAMoveWithinTheHomeFolderButNotOutOfIt) {
    QTemporaryDir home;
    QTemporaryDir outside;
    ScopedHome scoped(home.path());
    if (!keepsBirthTimes(home.path())) GTEST_SKIP() << "this file system keeps no birth times";
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents") && QDir(home.path()).mkpath("Projects/2026/notes") &&
                QDir(home.path()).mkpath(".cache"));
    const QString original = home.path() + "/Documents/report.txt";
    write(original);
    const auto bookmark = Bookmark::make(original);
    ASSERT_TRUE(bookmark);

    // Into another folder, several levels down, under another name.
    const QString moved = home.path() + "/Projects/2026/notes/report (final).txt";
    ASSERT_TRUE(QFile::rename(original, moved));
    auto resolved = Bookmark::resolve(*bookmark);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, moved);
    EXPECT_TRUE(resolved->stale);

    // The desktop's own hidden folders are not searched, and nor is anything outside the home folder.
    ASSERT_TRUE(QFile::rename(moved, home.path() + "/.cache/report.txt"));
    EXPECT_FALSE(Bookmark::resolve(*bookmark));
    ASSERT_TRUE(QFile::rename(home.path() + "/.cache/report.txt", outside.path() + "/report.txt"));
    EXPECT_FALSE(Bookmark::resolve(*bookmark));
}

// A pull whose item is gone looks for it in the home folder; a vast one must not hold the pull up.
TEST(Bookmark, AnItemGoneFromAVastHomeFolderIsGivenUpQuickly) {
    QTemporaryDir home;
    ScopedHome scoped(home.path());
    for (int folder = 0; folder < 50; ++folder) {
        const QString path = home.path() + "/Photos " + QString::number(folder);
        ASSERT_TRUE(QDir().mkpath(path));
        for (int i = 0; i < 1000; ++i) {
            const QByteArray name = QFile::encodeName(path + "/IMG_" + QString::number(i) + ".jpg");
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
    }
    const QString chosen = home.path() + "/report.txt";
    write(chosen);
    const auto bookmark = Bookmark::make(chosen);
    ASSERT_TRUE(QFile::remove(chosen));
    const double start = threadSeconds();
    EXPECT_FALSE(Bookmark::resolve(*bookmark));
    EXPECT_LT(threadSeconds() - start, 0.05);
}

TEST(Bookmark, TheDesktopsTrashDoesNotCount) {
    EXPECT_TRUE(Bookmark::isInTrash(QDir::homePath() + "/.local/share/Trash/files/x.txt"));
    EXPECT_TRUE(Bookmark::isInTrash("/media/disk/.Trash-1000/files/x.txt"));
    EXPECT_FALSE(Bookmark::isInTrash(QDir::homePath() + "/Documents/Trash notes.txt"));
}
