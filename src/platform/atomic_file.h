#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pelm {

// Writes `bytes` to `path` so that at every moment, a kill included, the file is the old one or the new
// one: a temporary file beside it is written in full, synced, and renamed over it. A short write, a full
// disk or a folder that cannot be written leaves the old file and gives the reason; success gives nothing.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

// Moves `path` aside to a new name beside it that no file has yet (`path` + ".damaged", then with a
// number), never replacing anything. Gives the new path, or nothing when the move failed.
std::optional<QString> setFileAside(const QString& path);

}  // namespace pelm
