#include "platform/linux/update_staging.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/update_archive.h"

namespace pelm::linux_desktop {
namespace {

QString systemReason(const QString& what, int error) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

QString prefixFor(const QString& bundleName) {
    return QLatin1Char('.') + bundleName + QStringLiteral(".update-");
}

int openFolder(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The bundle's real place, with every link on the way resolved: the unpacking refuses to write through a
// link, and the swap must put the new bundle where the old one really is.
QFileInfo realBundle(const QString& bundleFolder) {
    const QString real = QFileInfo(bundleFolder).canonicalFilePath();
    return QFileInfo(real.isEmpty() ? bundleFolder : real);
}

void syncFolder(const QString& path) {
    const int fd = openFolder(path);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::variant<std::unique_ptr<UpdateStaging>, QString> UpdateStaging::create(const QString& bundleFolder) {
    const QFileInfo bundle = realBundle(bundleFolder);
    QByteArray name =
        QFile::encodeName(bundle.absolutePath() + QLatin1Char('/') + prefixFor(bundle.fileName())) + "XXXXXX";
    if (!::mkdtemp(name.data()))
        return systemReason(QStringLiteral("cannot write beside the program"), errno);
    const QString folder = QFile::decodeName(name);
    const int lock = openFolder(folder);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (lock >= 0) ::close(lock);
        QDir(folder).removeRecursively();
        return systemReason(QStringLiteral("cannot lock the update's folder"), error);
    }
    return std::unique_ptr<UpdateStaging>(new UpdateStaging(bundle.absoluteFilePath(), folder, lock));
}

UpdateStaging::UpdateStaging(QString bundleFolder, QString folder, int lock)
    : bundleFolder_(std::move(bundleFolder)),
      bundleName_(QString::fromLatin1(kUpdateArchiveTop)),
      folder_(std::move(folder)),
      lock_(lock) {}

UpdateStaging::~UpdateStaging() {
    if (lock_ >= 0) ::close(lock_);
}

std::optional<QString> UpdateStaging::swapIn() {
    // The new files must be on disk before any name points at them, or a power cut could leave a
    // bundle of empty files.
    if (::syncfs(lock_) != 0) return systemReason(QStringLiteral("cannot write the update to disk"), errno);
    const QByteArray staged = QFile::encodeName(bundlePath());
    const QByteArray installed = QFile::encodeName(bundleFolder_);
    if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, installed.constData(), RENAME_EXCHANGE) != 0)
        return systemReason(QStringLiteral("cannot put the new program in place"), errno);
    syncFolder(QFileInfo(bundleFolder_).absolutePath());
    syncFolder(folder_);
    return std::nullopt;
}

void UpdateStaging::remove() {
    QDir(folder_).removeRecursively();
}

void removeAbandonedStagings(const QString& bundleFolder) {
    const QFileInfo bundle = realBundle(bundleFolder);
    QDir parent(bundle.absolutePath());
    const QString prefix = prefixFor(bundle.fileName());
    const auto names =
        parent.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString folder = parent.filePath(name);
        const int fd = openFolder(folder);
        if (fd < 0) continue;
        // A folder that another updater holds is still in use.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) QDir(folder).removeRecursively();
        ::close(fd);
    }
}

}  // namespace pelm::linux_desktop
