#pragma once

// A bookmark of a file or folder: its path and its identity on disk. A rename within the same folder, and
// a move to another folder of the home folder on the same file system, are followed by the identity;
// anything in the desktop's trash no longer counts.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pelm {

struct ResolvedBookmark {
    QString path;
    bool stale = false;  // the item moved: a new bookmark should replace the old one
};

class Bookmark {
  public:
    // Nothing when there is no such file.
    static std::optional<QByteArray> make(const QString& path);
    // Nothing when the bookmark cannot be read or its item is gone.
    static std::optional<ResolvedBookmark> resolve(const QByteArray& bookmark);
    // Whether the path lies in a trash folder of the desktop.
    static bool isInTrash(const QString& path);
};

}  // namespace pelm
