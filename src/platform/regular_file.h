#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

namespace pelm {

struct FileReadFailure {
    enum class Kind { absent, notRegular, cannotOpen, tooLarge, cannotRead };
    Kind kind;
    QString reason;  // what the system said, where it said something
};

// The whole of the regular file at `path`, a link followed, when it holds at most `largest` bytes. A
// folder, a pipe, a device or a socket there is never read, nor even opened, so that no read can block
// or take in more than `largest`.
std::variant<QByteArray, FileReadFailure> readRegularFile(const QString& path, qint64 largest);

}  // namespace pelm
