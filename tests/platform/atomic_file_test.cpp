/*
 * Checks that an atomic write replaces a regular file or makes a new one, follows links to the
 * file they name, and refuses anything else. Each test builds real nodes in a temporary folder,
 * calls the writer, then looks at contents, mode, inode and folder listing. The writers return an
 * optional error, so nullopt means success and a value means the write was refused or failed.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "platform/regular_file.h"

using namespace pelm;

namespace {

QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

// Uses lstat, which does not follow links, so a link reports its own type and inode. The tests
// rely on this to tell a link that stayed from one replaced by a file.
struct stat statusOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(name(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// A failed read gives "(none)" instead of bytes, so a comparison in a test fails with readable
// text.
QByteArray contents(const QString& path) {
    auto read = readRegularFile(path, 1 << 20);
    return std::holds_alternative<QByteArray>(read) ? std::get<QByteArray>(read) : QByteArray("(none)");
}

// The file closes when f goes out of scope, so the bytes are written out before the caller looks
// at the path. A failed ASSERT_TRUE leaves only this helper, not the calling test.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The text is stored as given and symlink does not check that it leads anywhere, which lets the
// tests make links to files not made yet and links in a loop.
void link(const QString& text, const QString& at) {
    ASSERT_EQ(::symlink(name(text).constData(), name(at).constData()), 0);
}

// Binding creates the socket's node at the path, and the node stays after the descriptor is
// closed, so nothing has to be kept open for the test.
bool makeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the array holds keeps the last byte zero from the
    // initialiser, so the path stays terminated.
    std::strncpy(address.sun_path, name(path).constData(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Everything in a folder, the hidden names too: a temporary file left behind would show here.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(AtomicFile, ReplacesOnlyARegularFileOrNothing) {
    QTemporaryDir dir;
    const QString regular = dir.filePath("regular.png");
    write(regular, "old");
    // The mode is set explicitly so that the check below does not depend on the umask of whoever
    // runs the test.
    ASSERT_EQ(::chmod(name(regular).constData(), 0640), 0);
    EXPECT_EQ(writeFileAtomically(regular, "new"), std::nullopt);
    EXPECT_EQ(contents(regular), "new");
    EXPECT_EQ(statusOf(regular).st_mode & 0777, 0640u);  // the user's choice of who may read it stays
    EXPECT_EQ(writeFileAtomically(dir.filePath("fresh.png"), "made"), std::nullopt);
    EXPECT_EQ(contents(dir.filePath("fresh.png")), "made");

    // Whatever else stands at the path is left as it is, and the writer is told.
    struct Case {
        // Also serves as the file name inside the temporary folder.
        const char* name;
        std::function<bool(const QString&)> make;
        // Words that the error must contain, next to "not a regular file".
        const char* said;
    };
    // Order matters: the last case links to the pipe that the first one made, and all of them
    // share one folder.
    const Case cases[] = {
        {"pipe", [](const QString& p) { return ::mkfifo(name(p).constData(), 0600) == 0; }, "it is a pipe"},
        {"socket", makeSocket, "it is a socket"},
        {"folder", [](const QString& p) { return QDir().mkpath(p + "/inside"); }, "it is a folder"},
        // As root a rename would put a plain file in the place of the device node.
        {"device",
         [](const QString& p) { return ::mknod(name(p).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0; },
         "it is a device"},
        {"link to a pipe",
         [&](const QString& p) {
             return ::symlink(name(dir.filePath("pipe")).constData(), name(p).constData()) == 0;
         },
         "the file it links to"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        // Making a device node needs rights an ordinary user lacks, so that case is skipped when
        // it fails. Failure of any other case ends the test.
        if (!c.make(path)) {
            ASSERT_STREQ(c.name, "device") << "only a device may need rights this test lacks";
            continue;
        }
        const struct stat before = statusOf(path);
        const auto error = writeFileAtomically(path, "picture");
        ASSERT_TRUE(error) << c.name;
        EXPECT_TRUE(error->contains(c.said) && error->contains("not a regular file")) << error->toStdString();
        const struct stat after = statusOf(path);
        // A rename over the path would put a different inode there, so the same inode and mode
        // show that the node was not replaced. For the link case these are the link's own.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    }
    // No temporary file is left behind.
    EXPECT_EQ(entries(dir.path()).filter(QRegularExpression("^\\.")), QStringList{});
}

TEST(AtomicFile, AWriteGoesThroughLinksToTheFileTheyName) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("dotfiles"));
    QDir().mkpath(dir.filePath("config"));
    const QString target = dir.filePath("dotfiles/settings.json");
    write(target, "old");
    ASSERT_EQ(::chmod(name(target).constData(), 0600), 0);
    // A link by a relative text, and a link to that link.
    link("../dotfiles/settings.json", dir.filePath("config/first.json"));
    link(dir.filePath("config/first.json"), dir.filePath("config/settings.json"));

    // The path leads to config/first.json, whose relative text counts from config, so the write
    // has to pass two links to reach dotfiles/settings.json.
    EXPECT_EQ(writeFileAtomically(dir.filePath("config/settings.json"), "new"), std::nullopt);
    EXPECT_EQ(contents(target), "new");
    EXPECT_EQ(statusOf(target).st_mode & 0777, 0600u);
    EXPECT_TRUE(S_ISLNK(statusOf(dir.filePath("config/settings.json")).st_mode));
    EXPECT_TRUE(S_ISLNK(statusOf(dir.filePath("config/first.json")).st_mode));
    // Full listings of both folders are compared, so a leftover temporary file would show beside
    // the links as well as beside the target.
    EXPECT_EQ(entries(dir.filePath("config")), (QStringList{"first.json", "settings.json"}));
    EXPECT_EQ(entries(dir.filePath("dotfiles")), QStringList{"settings.json"});

    // A link to a file not made yet: the file is made where the link points.
    link("../dotfiles/later.json", dir.filePath("config/later.json"));
    EXPECT_EQ(writeFileAtomically(dir.filePath("config/later.json"), "made"), std::nullopt);
    EXPECT_EQ(contents(dir.filePath("dotfiles/later.json")), "made");
    EXPECT_TRUE(S_ISLNK(statusOf(dir.filePath("config/later.json")).st_mode));

    // What is set aside or kept aside is the named file, beside itself; the links stay.
    EXPECT_EQ(keepCopyAside(dir.filePath("config/settings.json"), "as it was"),
              dir.filePath("dotfiles/settings.json.damaged"));
    // The plain .damaged name was taken by the copy just made, so this one gets -1. It holds the
    // file's own bytes, "new", while the copy holds the bytes passed in.
    EXPECT_EQ(setFileAside(dir.filePath("config/settings.json")),
              dir.filePath("dotfiles/settings.json.damaged-1"));
    EXPECT_EQ(contents(dir.filePath("dotfiles/settings.json.damaged")), "as it was");
    EXPECT_EQ(contents(dir.filePath("dotfiles/settings.json.damaged-1")), "new");
    EXPECT_TRUE(S_ISLNK(statusOf(dir.filePath("config/settings.json")).st_mode));

    // A loop of links names no file.
    link("loop-b", dir.filePath("config/loop-a"));
    link("loop-a", dir.filePath("config/loop-b"));
    // Here a true result means that an error came back.
    EXPECT_TRUE(writeFileAtomically(dir.filePath("config/loop-a"), "x"));
    EXPECT_TRUE(S_ISLNK(statusOf(dir.filePath("config/loop-a")).st_mode));
}

TEST(AtomicFile, APictureIsWrittenAsPNG) {
    QTemporaryDir dir;
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    EXPECT_EQ(writePNGAtomically(picture, dir.filePath("one.png")), std::nullopt);
    EXPECT_EQ(QImage(dir.filePath("one.png")).size(), QSize(4, 3));
    // A null image has nothing to encode, so an error is returned and no file appears under the
    // name, not even an empty one.
    EXPECT_TRUE(writePNGAtomically(QImage(), dir.filePath("none.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.png")));
}
