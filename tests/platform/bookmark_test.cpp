#include "platform/bookmark.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pelm;

TEST(Bookmark, FollowsARenameWithinTheFolderAndGivesUpOnADeletedItem) {
    QTemporaryDir dir;
    const QString original = dir.path() + "/notes.txt";
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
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

TEST(Bookmark, FollowsAMoveWithinTheHomeFolderButNotOutOfIt) {
    QTemporaryDir home;
    QTemporaryDir outside;
    const QByteArray homeBefore = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents") && QDir(home.path()).mkpath("Projects/2026/notes") &&
                QDir(home.path()).mkpath(".cache"));
    const QString original = home.path() + "/Documents/report.txt";
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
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
    qputenv("HOME", homeBefore);
}

TEST(Bookmark, TheDesktopsTrashDoesNotCount) {
    EXPECT_TRUE(Bookmark::isInTrash(QDir::homePath() + "/.local/share/Trash/files/x.txt"));
    EXPECT_TRUE(Bookmark::isInTrash("/media/disk/.Trash-1000/files/x.txt"));
    EXPECT_FALSE(Bookmark::isInTrash(QDir::homePath() + "/Documents/Trash notes.txt"));
}
