#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/linux/display.h"

namespace pelm {

bool claimSingleInstance() {
    QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
    QString display = linux_desktop::displayName();
    display.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = QStringLiteral("%1/pelmlight-%2-%3.lock").arg(folder).arg(getuid()).arg(display);
    // Kept open for the life of the process; the kernel drops the lock when it ends, however it ends.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no place for a lock: do not keep the user from their light
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace pelm
