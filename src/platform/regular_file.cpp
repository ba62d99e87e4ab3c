#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelm {
namespace {

FileReadFailure failure(FileReadFailure::Kind kind, int error = 0) {
    return {kind, error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error))};
}

}  // namespace

std::variant<QByteArray, FileReadFailure> readRegularFile(const QString& path, qint64 largest) {
    using Kind = FileReadFailure::Kind;
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? failure(Kind::absent) : failure(Kind::cannotOpen, errno);
    if (!S_ISREG(status.st_mode)) return failure(Kind::notRegular);
    // Without waiting, and looked at again once open: a pipe put there meanwhile must not hold the read.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failure(errno == ENOENT ? Kind::absent : Kind::cannotOpen, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &status) != 0) return failure(Kind::cannotOpen, errno);
    if (!S_ISREG(status.st_mode)) return failure(Kind::notRegular);
    if (status.st_size > largest) return failure(Kind::tooLarge);

    // Read as it comes, at most one byte past the limit: a file may grow while it is read.
    QByteArray bytes;
    bytes.reserve(status.st_size + 1);
    while (bytes.size() <= largest) {
        const qint64 room = std::min<qint64>(qint64{64} * 1024, largest + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + room);
        const ssize_t got = ::read(fd, bytes.data() + before, static_cast<size_t>(room));
        if (got < 0) {
            bytes.resize(before);
            if (errno == EINTR) continue;
            return failure(Kind::cannotRead, errno);
        }
        bytes.resize(before + got);
        if (got == 0) break;
    }
    if (bytes.size() > largest) return failure(Kind::tooLarge);
    return bytes;
}

}  // namespace pelm
