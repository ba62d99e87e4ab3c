/*
 * Replaces files by way of a temporary neighbour renamed into place, and puts files aside under a
 * free name. Paths go through followLinks() first, so the temporary file, the rename and the
 * folder sync work beside the real file rather than the link. followLinks() and writeTemporary()
 * return either a path or a reason; the writers pass the reason on, while the two functions that
 * put things aside reduce it to nothing.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <cstring>
#include <variant>

namespace pelm {
namespace {

QString reason(const char* what, int error) {
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                        QString::fromLocal8Bit(std::strerror(error)));
}

mode_t newFileMode() {
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

QByteArray folderOf(const QByteArray& absolutePath) {
    const qsizetype slash = absolutePath.lastIndexOf('/');
    // "/a" has its only slash at 0 and lies in "/", where left(0) would give an empty path.
    return slash <= 0 ? QByteArray("/") : absolutePath.left(slash);
}

// The file that `path` names once links are followed, as an absolute path; it need not exist yet (a link
// may name a file still to be made). A link's relative text counts from the link's own folder.
std::variant<QByteArray, QString> followLinks(const QString& path) {
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // The limit ends links that lead round in a circle, which would otherwise never finish.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        // Any lstat failure ends the chain just as a real file does; a cause other than a missing
        // file shows up when the caller uses the path.
        if (::lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            if (hops == 0) return current;
            // The folder as the system finds it, without the "..", for the names that are shown.
            char folder[PATH_MAX];
            if (!::realpath(folderOf(current).constData(), folder)) return current;
            // For the root the folder becomes empty, as the rest already begins with a slash and
            // "//name" would come out.
            const QByteArray resolved = std::strcmp(folder, "/") == 0 ? QByteArray() : QByteArray(folder);
            return resolved + current.mid(current.lastIndexOf('/'));
        }
        char text[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), text, sizeof text);
        if (length < 0) return reason("cannot read the link", errno);
        // readlink cuts a long text without saying so, so a full buffer counts as too long.
        if (length == sizeof text) return reason("cannot read the link", ENAMETOOLONG);
        const QByteArray target(text, length);
        // /a/link naming "b/c" leads to /a/b/c.
        current = target.startsWith('/') ? target : folderOf(current) + '/' + target;
    }
    return reason("cannot follow the link", ELOOP);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// A temporary file beside `target`, written in full and synced. Gives its path, or the reason; a file
// that could not be written whole is removed again.
std::variant<QByteArray, QString> writeTemporary(const QByteArray& target, const QByteArray& bytes,
                                                 mode_t mode) {
    const qsizetype slash = target.lastIndexOf('/');
    // The same folder keeps the later rename within one file system, which it needs. mkostemp
    // fills in the X's in place, so `temporary` holds the real name afterwards.
    QByteArray temporary = target.left(slash + 1) + '.' + target.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return reason("cannot create a file in the folder", errno);

    // `error` comes in by value because close and unlink may overwrite errno.
    auto abandon = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return reason(what, error);
    };

    if (::fchmod(fd, mode) != 0) return abandon("cannot set the file's mode", errno);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write", errno);
        }
        if (written == 0) return abandon("cannot write", ENOSPC);
        data += written;
        left -= written;
    }
    // Synced before any rename, so that the new name cannot reach the disk ahead of its contents.
    if (::fsync(fd) != 0) return abandon("cannot sync", errno);
    // The descriptor is gone even when close fails, so abandon() with its second close is not used
    // here.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reason("cannot close", error);
    }
    return temporary;
}

// A rename lasts once its folder is synced.
void syncFolderOf(const QByteArray& path) {
    // A failure here is not reported, since the rename has already happened.
    const int dir = ::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Moves `from` to the first free name of `target`'s names aside, never replacing anything.
std::optional<QString> moveAside(const QByteArray& from, const QByteArray& target) {
    for (int n = 0; n < 1000; ++n) {
        const QByteArray aside = n == 0 ? target + ".damaged" : target + ".damaged-" + QByteArray::number(n);
        // RENAME_NOREPLACE makes the test for a free name and the move a single step, so a file
        // that appears in between is not overwritten.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, aside.constData(), RENAME_NOREPLACE) == 0) {
            syncFolderOf(aside);
            return QFile::decodeName(aside);
        }
        // Only a taken name is worth another number: x.damaged, x.damaged-1, up to x.damaged-999.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const auto followed = followLinks(path);
    if (const auto* error = std::get_if<QString>(&followed)) return *error;
    const QByteArray& target = std::get<QByteArray>(followed);

    mode_t mode = newFileMode();
    struct stat status {};
    if (::lstat(target.constData(), &status) == 0) {
        // A rename would put a plain file in the place of a device, a pipe or whatever else stands there.
        if (!S_ISREG(status.st_mode)) {
            const QString what =
                target == QFile::encodeName(QFileInfo(path).absoluteFilePath())
                    ? QStringLiteral("it")
                    : QStringLiteral("the file it links to, %1,").arg(QFile::decodeName(target));
            return QStringLiteral("%1 is %2, not a regular file")
                .arg(what, QString::fromUtf8(kindOf(status.st_mode)));
        }
        // The temporary file is a new one, so the old permissions have to be carried over.
        mode = status.st_mode & 0777;
    } else if (errno != ENOENT) {
        return reason("cannot look at the file", errno);
    }

    const auto written = writeTemporary(target, bytes, mode);
    if (const auto* error = std::get_if<QString>(&written)) return *error;
    const QByteArray& temporary = std::get<QByteArray>(written);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reason("cannot replace the file", error);
    }
    syncFolderOf(target);
    return std::nullopt;
}

std::optional<QString> writePNGAtomically(const QImage& picture, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failure leaves the file at `path` untouched.
    if (!picture.save(&buffer, "PNG")) return QStringLiteral("the picture could not be encoded");
    return writeFileAtomically(path, bytes);
}

std::optional<QString> setFileAside(const QString& path) {
    const auto followed = followLinks(path);
    if (!std::holds_alternative<QByteArray>(followed)) return std::nullopt;
    const QByteArray& target = std::get<QByteArray>(followed);
    return moveAside(target, target);
}

std::optional<QString> keepCopyAside(const QString& path, const QByteArray& bytes) {
    const auto followed = followLinks(path);
    if (!std::holds_alternative<QByteArray>(followed)) return std::nullopt;
    const QByteArray& target = std::get<QByteArray>(followed);
    // Written in full under the temporary name first, so the name aside never holds half a copy.
    const auto written = writeTemporary(target, bytes, newFileMode());
    if (!std::holds_alternative<QByteArray>(written)) return std::nullopt;
    const QByteArray& temporary = std::get<QByteArray>(written);
    auto aside = moveAside(temporary, target);
    if (!aside) ::unlink(temporary.constData());
    return aside;
}

}  // namespace pelm
