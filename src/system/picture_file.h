#pragma once

// A picture file the user chose, read for a look at it: only a plain file, and only a picture that
// decodes whole. A phone's or a camera's photo is far larger than a look needs, so a format that can
// decode smaller does, and one that cannot may still take a photo of many megapixels.

#include <QFile>
#include <QImage>
#include <QString>
#include <optional>
#include <variant>

namespace pelm {

class PictureFile {
  public:
    // What reading gives: the picture, at most `longestSide` pixels on its longer side where it was
    // larger, upright; or why it cannot be used, in words for the user.
    using Read = std::variant<QImage, QString>;

    // The largest picture decoded whole, in bytes: a 130-megapixel photo at 8 bits a channel.
    static constexpr int largestDecodeMegabytes = 512;

    // Opens `path` for reading only when it is a plain file: a pipe or a device is never read, as it
    // could block for ever. Nothing on success, else why not.
    static std::optional<QString> openPlain(QFile& file, const QString& path);
    static Read read(const QString& path, int longestSide);
    static Read decode(QIODevice& device, int longestSide);
};

}  // namespace pelm
