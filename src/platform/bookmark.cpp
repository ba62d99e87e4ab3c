#include "platform/bookmark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <vector>

#include "platform/value.h"

namespace pelm {
namespace {

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::optional<std::int64_t> birth;  // nanoseconds since 1970, where the file system keeps it
    bool isFolder = false;

    bool sameFile(const Identity& other) const { return device == other.device && inode == other.inode; }
};

enum class Links { follow, stay };

std::optional<Identity> identityOf(const QString& path, Links links) {
    struct statx st {};
    const int flags = links == Links::stay ? AT_SYMLINK_NOFOLLOW : 0;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), flags, STATX_TYPE | STATX_INO | STATX_BTIME,
                &st) != 0)
        return std::nullopt;
    Identity identity{.device = makedev(st.stx_dev_major, st.stx_dev_minor),
                      .inode = st.stx_ino,
                      .birth = std::nullopt,
                      .isFolder = S_ISDIR(st.stx_mode)};
    if (st.stx_mask & STATX_BTIME)
        identity.birth = std::int64_t{st.stx_btime.tv_sec} * 1'000'000'000 + st.stx_btime.tv_nsec;
    return identity;
}

// What a bookmark remembers of its item.
struct Wanted {
    Identity identity;
    QString name;  // the item's file name when it was saved
};

// Whether `found`, at another path than the saved one, is the item. The inode number is handed to the next
// new file once the item is deleted, so the birth time must agree as well; where there is none to compare,
// only a move that kept the name counts.
bool isTheItem(const Wanted& wanted, const Identity& found, const QString& foundName) {
    if (!found.sameFile(wanted.identity)) return false;
    if (wanted.identity.birth && found.birth) return *wanted.identity.birth == *found.birth;
    return foundName == wanted.name;
}

// How long a pull may wait for a search of the home folder: an ordinary home folder's nearer folders are
// read in that time, and a pull whose item is gone is not held up for longer.
constexpr std::chrono::milliseconds homeSearchBudget{20};

// The item moved elsewhere within the home folder, on the same file system (a move keeps its identity
// there): found by its identity, folders nearest the home folder first. Hidden folders, other file
// systems and links are not entered: they hold the desktop's own files, other disks, and ways round.
std::optional<QString> findInHome(const Wanted& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + homeSearchBudget;
    const QString home = QDir::homePath();
    const auto top = identityOf(home, Links::stay);
    if (!top || !top->isFolder || top->device != wanted.identity.device) return std::nullopt;
    std::vector<QString> level{home};
    while (!level.empty()) {
        std::vector<QString> next;
        for (const QString& folder : level) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            while (it.hasNext()) {
                if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
                const QString candidate = it.next();
                const auto found = identityOf(candidate, Links::stay);
                if (!found || found->device != wanted.identity.device) continue;
                if (isTheItem(wanted, *found, it.fileName())) return candidate;
                if (found->isFolder && !it.fileName().startsWith(QLatin1Char('.'))) next.push_back(candidate);
            }
        }
        level = std::move(next);
    }
    return std::nullopt;
}

std::optional<Wanted> readBookmark(const QByteArray& bookmark, QString& savedPath) {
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
    savedPath = *path->text();
    Wanted wanted{.identity = {.device = static_cast<std::uint64_t>(*device->integer()),
                               .inode = static_cast<std::uint64_t>(*inode->integer()),
                               .birth = std::nullopt,
                               .isFolder = false},
                  .name = QFileInfo(savedPath).fileName()};
    // Bookmarks of earlier versions have no birth time.
    if (const Value* birth = field("birthTime"); birth && birth->integer())
        wanted.identity.birth = *birth->integer();
    return wanted;
}

}  // namespace

std::optional<QByteArray> Bookmark::make(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    auto identity = identityOf(absolute, Links::follow);
    if (!identity) return std::nullopt;
    ValueDict dict{{QStringLiteral("path"), Value(absolute)},
                   {QStringLiteral("device"), Value(static_cast<std::int64_t>(identity->device))},
                   {QStringLiteral("inode"), Value(static_cast<std::int64_t>(identity->inode))}};
    if (identity->birth) dict[QStringLiteral("birthTime")] = Value(*identity->birth);
    return toJson(dict);
}

std::optional<ResolvedBookmark> Bookmark::resolve(const QByteArray& bookmark) {
    QString savedPath;
    const auto wanted = readBookmark(bookmark, savedPath);
    if (!wanted) return std::nullopt;

    // The saved path still names a file: that is the item, even when an editor saved it as a new file or
    // another file took its name. A new bookmark takes its identity, and a birth time an older one lacks.
    if (const auto now = identityOf(savedPath, Links::follow)) {
        const bool same = now->sameFile(wanted->identity) && now->birth == wanted->identity.birth;
        return ResolvedBookmark{savedPath, !same};
    }
    // Renamed within its folder.
    const QDir folder = QFileInfo(savedPath).absoluteDir();
    QDirIterator it(folder.absolutePath(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString candidate = it.next();
        if (const auto found = identityOf(candidate, Links::stay);
            found && isTheItem(*wanted, *found, it.fileName()))
            return ResolvedBookmark{candidate, true};
    }
    // Moved to another folder of the home folder.
    if (savedPath.startsWith(QDir::homePath() + QLatin1Char('/'))) {
        if (auto moved = findInHome(*wanted)) return ResolvedBookmark{*moved, true};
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
