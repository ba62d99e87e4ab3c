#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QImage;

namespace pelm {

// Writes `bytes` to `path` so that at every moment, a kill included, the file is the old one or the new
// one: a temporary file beside it is written in full, synced, and renamed over it. A link is followed to
// the file it names, which is replaced where it stands, keeping its permissions. Only a regular file or
// nothing is replaced: a folder, a pipe, a device or a socket at the path is left as it is and is an
// error. A short write, a full disk or a folder that cannot be written leaves the old file and gives the
// reason; success gives nothing.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

// `picture` as a PNG file, written as writeFileAtomically writes; gives the reason when it was not.
std::optional<QString> writePNGAtomically(const QImage& picture, const QString& path);

// Moves `path` (the file a link names, when it is a link) aside to a new name beside it that no file has
// yet (`path` + ".damaged", then with a number), never replacing anything. Gives the new path, or nothing
// when the move failed.
std::optional<QString> setFileAside(const QString& path);

// Keeps `bytes` in a new file beside `path` (the file a link names, when it is a link), named as
// setFileAside names it, never replacing anything. Gives the new path, or nothing when it failed.
std::optional<QString> keepCopyAside(const QString& path, const QByteArray& bytes);

}  // namespace pelm
