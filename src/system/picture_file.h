#pragma once

// A picture file the user chose, read for a look at it: only a regular file, and only a picture that
// decodes whole. A phone's or a camera's photo is far larger than a look needs, so a format that can
// decode smaller does, and one that cannot may still take a photo of many megapixels.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <variant>

namespace pelm {

class PictureFile {
  public:
    // What reading gives: the picture, at most `longestSide` pixels on its longer side where it was
    // larger, upright; or why it cannot be used, in words for the user.
    using Read = std::variant<QImage, QString>;

    // The largest picture decoded whole, in bytes: a 130-megapixel photo at 8 bits a channel.
    static constexpr int largestDecodeMegabytes = 512;
    // The largest file read, far above a camera's photo.
    static constexpr qint64 largestFileMegabytes = 256;

    // What the file at `path` holds, read only when it is a regular file: a pipe or a device could
    // block for ever. Or why it was not read.
    static std::variant<QByteArray, QString> contents(const QString& path);
    static Read read(const QString& path, int longestSide);
    static Read decode(const QByteArray& contents, int longestSide);
};

}  // namespace pelm
