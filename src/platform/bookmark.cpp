#include "platform/bookmark.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
