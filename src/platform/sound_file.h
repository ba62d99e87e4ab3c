#pragma once

// Sound files read whole into memory: uncompressed WAV and AIFF, as short effects are kept.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pelm {

struct DecodedSound {
    enum class Format { u8, s16le, s16be, s24le, s24be, s32le, s32be, float32le, float32be };
    Format format = Format::s16le;
    int rate = 0;
    int channels = 0;
    QByteArray frames;  // whole frames, interleaved, in `format`

    int bytesPerSample() const;
    double seconds() const;
};

// Nothing when the file is missing, of another kind, or damaged.
std::optional<DecodedSound> readSoundFile(const QString& path);
std::optional<DecodedSound> decodeSound(const QByteArray& bytes);

}  // namespace pelm
