#pragma once

// Unpacking an update's archive: a tar file, compressed or not, that holds one folder and, inside it,
// only folders and plain files. Links, devices, absolute names and ".." are refused before anything of
// them is written, so that no entry can reach outside the folder it is unpacked into.

#include <QString>
#include <functional>
#include <optional>

namespace pelm {

// The one folder an update's archive holds: the new bundle.
inline constexpr const char* kUpdateArchiveTop = "Pelmlight";

struct UnpackLimits {
    qint64 bytes = qint64(1) << 30;  // all files together
    int entries = 20000;
};

// Unpacks `archivePath` into the existing folder `into`. `progress` hears the share of the archive read so
// far. Gives the reason when it fails; what was unpacked until then stays for the caller to remove.
std::optional<QString> unpackUpdateArchive(const QString& archivePath, const QString& into,
                                           const UnpackLimits& limits,
                                           const std::function<void(double)>& progress = {});

}  // namespace pelm
