#pragma once

// A bookmark of a file or folder: its path and its identity on disk. While the path names a file, that
// file is the item. Once the path is gone, the item is looked for by its identity: renamed within its
// folder, or moved to another folder of the home folder on the same file system. A file system hands a
// freed inode number to the next new file, so the number alone proves nothing: the birth time must agree
// too, and where the file system keeps none (or a bookmark of an earlier version saved none), only a move
// that kept the name counts. Anything in the desktop's trash no longer counts.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pelm {

struct ResolvedBookmark {
    QString path;
    bool stale = false;  // the item moved or was replaced: a new bookmark should replace the old one
};

class Bookmark {
  public:
    // Nothing when there is no such file.
    static std::optional<QByteArray> make(const QString& path);
    // Nothing when the bookmark cannot be read or its item is not surely found.
    static std::optional<ResolvedBookmark> resolve(const QByteArray& bookmark);
    // Whether the path lies in a trash folder of the desktop.
    static bool isInTrash(const QString& path);
};

}  // namespace pelm
