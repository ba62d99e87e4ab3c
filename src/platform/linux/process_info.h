#pragma once

// What /proc tells of a process: when it started, and its command's name.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace pelm::linux_desktop {

std::optional<QDateTime> processStartTime(std::int64_t pid);
// The base name of the executable, else of the first word of its command line; empty when unknown.
QString processExecutableName(std::int64_t pid);

}  // namespace pelm::linux_desktop
