#include "platform/bookmark.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

#include "platform/value.h"

namespace pelm {
namespace {

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

std::optional<Identity> identityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return Identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// How many entries a search of the home folder looks at before it gives up: a home folder of ordinary
// size is read whole in well under a second, and a vast one does not hold up a pull for long.
constexpr int homeSearchLimit = 50000;

// The item moved elsewhere within the home folder, on the same file system (a move keeps its identity
// there): found by its identity, folders nearest the home folder first. Hidden folders, other file
// systems and links are not entered: they hold the desktop's own files, other disks, and ways round.
std::optional<QString> findInHome(const Identity& wanted) {
    const QString home = QDir::homePath();
    struct stat top {};
    if (::lstat(QFile::encodeName(home).constData(), &top) != 0 || !S_ISDIR(top.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(top.st_dev) != wanted.device) return std::nullopt;
    std::vector<QString> level{home};
    int looked = 0;
    while (!level.empty()) {
        std::vector<QString> next;
        for (const QString& folder : level) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            while (it.hasNext()) {
                if (++looked > homeSearchLimit) return std::nullopt;
                const QString candidate = it.next();
                struct stat st {};
                if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0) continue;
                if (static_cast<std::uint64_t>(st.st_dev) != wanted.device) continue;
                if (static_cast<std::uint64_t>(st.st_ino) == wanted.inode) return candidate;
                if (S_ISDIR(st.st_mode) && !it.fileName().startsWith(QLatin1Char('.')))
                    next.push_back(candidate);
            }
        }
        level = std::move(next);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QByteArray> Bookmark::make(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    auto identity = identityOf(absolute);
    if (!identity) return std::nullopt;
    ValueDict dict{{QStringLiteral("path"), Value(absolute)},
                   {QStringLiteral("device"), Value(static_cast<std::int64_t>(identity->device))},
                   {QStringLiteral("inode"), Value(static_cast<std::int64_t>(identity->inode))}};
    return toJson(dict);
}

std::optional<ResolvedBookmark> Bookmark::resolve(const QByteArray& bookmark) {
    auto parsed = parseJsonObject(bookmark);
    auto* dict = std::get_if<ValueDict>(&parsed);
    if (!dict) return std::nullopt;
    auto field = [&](const char* name) -> const Value* {
        auto it = dict->find(QString::fromLatin1(name));
        return it == dict->end() ? nullptr : &it->second;
    };
    const Value* path = field("path");
    const Value* device = field("device");
    const Value* inode = field("inode");
    if (!path || !path->text() || !device || !device->integer() || !inode || !inode->integer())
        return std::nullopt;
    const Identity wanted{static_cast<std::uint64_t>(*device->integer()),
                          static_cast<std::uint64_t>(*inode->integer())};
    const QString& savedPath = *path->text();

    if (auto identity = identityOf(savedPath); identity && *identity == wanted)
        return ResolvedBookmark{savedPath, false};
    // Renamed within its folder: find it there by its identity.
    const QDir folder = QFileInfo(savedPath).absoluteDir();
    QDirIterator it(folder.absolutePath(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString candidate = it.next();
        if (auto identity = identityOf(candidate); identity && *identity == wanted)
            return ResolvedBookmark{candidate, true};
    }
    // Replaced by another item of the same name: the path still names what the user chose to open.
    if (QFileInfo::exists(savedPath)) return ResolvedBookmark{savedPath, true};
    // Moved to another folder of the home folder.
    if (savedPath.startsWith(QDir::homePath() + QLatin1Char('/'))) {
        if (auto moved = findInHome(wanted)) return ResolvedBookmark{*moved, true};
    }
    return std::nullopt;
}

bool Bookmark::isInTrash(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.contains(QStringLiteral("/.Trash/")) || absolute.contains(QStringLiteral("/.Trash-")))
        return true;
    const QString home =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/");
    return absolute.startsWith(home);
}

}  // namespace pelm
