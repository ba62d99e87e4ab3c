/*
 * Turns uncompressed WAV or AIFF bytes into raw interleaved frames, keeping the samples in their
 * stored byte order and naming it in the format. The outer 12-byte header picks a decoder, which
 * walks the chunks with the same cursor until it meets the sound data. The chunk that describes
 * the format must come before the sound data, and what follows the sound data is not read.
 */
#include "platform/sound_file.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pelm {
namespace {

using Format = DecodedSound::Format;

// Files larger than this are no short effect; the server would refuse them anyway.
constexpr qsizetype kLargestFile = qsizetype{16} * 1024 * 1024;

// A cursor over bytes it does not own, so the array must outlive it. Numbers are read without a
// bounds check and the caller asks has() first. When fewer bytes are left than asked for, take()
// gives the shorter rest.
class Reader {
  public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
    bool has(qsizetype count) const { return count >= 0 && position_ + count <= bytes_.size(); }
    qsizetype position() const { return position_; }
    void seek(qsizetype position) { position_ = position; }
    void skip(qsizetype count) { position_ += count; }
    QByteArray take(qsizetype count) {
        QByteArray part = bytes_.mid(position_, count);
        position_ += count;
        return part;
    }
    std::uint32_t le(int width) { return read(width, false); }
    std::uint32_t be(int width) { return read(width, true); }
    const char* at() const { return bytes_.constData() + position_; }

  private:
    std::uint32_t read(int width, bool bigEndian) {
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes_[position_ + i]);
            // The bytes 0x12 0x34 give 0x1234 read big-endian and 0x3412 read little-endian.
            value |= static_cast<std::uint32_t>(byte) << (8 * (bigEndian ? width - 1 - i : i));
        }
        position_ += width;
        return value;
    }
    const QByteArray& bytes_;
    qsizetype position_ = 0;
};

// Nothing for a sample size that has no matching format, such as 12 bits or a 64-bit float; the
// decoders then give up on the file.
std::optional<Format> pcmFormat(int bits, bool isFloat, bool bigEndian) {
    if (isFloat) {
        if (bits != 32) return std::nullopt;
        return bigEndian ? Format::float32be : Format::float32le;
    }
    switch (bits) {
        case 8:
            return Format::u8;
        case 16:
            return bigEndian ? Format::s16be : Format::s16le;
        case 24:
            return bigEndian ? Format::s24be : Format::s24le;
        case 32:
            return bigEndian ? Format::s32be : Format::s32le;
        default:
            return std::nullopt;
    }
}

std::optional<DecodedSound> finish(DecodedSound sound) {
    if (sound.rate <= 0 || sound.rate > 384000 || sound.channels <= 0 || sound.channels > 8)
        return std::nullopt;
    // The checks above keep frameBytes from being 0 in the remainder below. A last, incomplete
    // frame is cut off: 16-bit stereo has 4 bytes a frame, so 1003 bytes become 1000.
    const qsizetype frameBytes = static_cast<qsizetype>(sound.bytesPerSample()) * sound.channels;
    sound.frames.truncate(sound.frames.size() - sound.frames.size() % frameBytes);
    if (sound.frames.isEmpty()) return std::nullopt;
    return sound;
}

std::optional<DecodedSound> decodeWave(Reader& r) {
    bool haveFormat = false;
    DecodedSound made;
    while (r.has(8)) {
        const QByteArray id = r.take(4);
        const qsizetype size = r.le(4);
        const qsizetype start = r.position();
        if (id == "fmt ") {
            if (size < 16 || !r.has(16)) return std::nullopt;
            int tag = static_cast<int>(r.le(2));
            made.channels = static_cast<int>(r.le(2));
            made.rate = static_cast<int>(r.le(4));
            r.skip(6);  // byte rate, block alignment
            const int bits = static_cast<int>(r.le(2));
            // With this tag the one that counts lies in the chunk's extension. 16 bytes have been
            // read by now; 8 more are skipped and the next two hold it.
            if (tag == 0xFFFE && size >= 40 && r.has(24)) {
                r.skip(8);  // extension size, valid bits, channel mask
                tag = static_cast<int>(r.le(2));
            }
            // Tag 1 leads to integer samples and tag 3 to floating-point ones; other tags are
            // refused.
            if (tag != 1 && tag != 3) return std::nullopt;
            const auto format = pcmFormat(bits, tag == 3, false);
            if (!format) return std::nullopt;
            made.format = *format;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            // A writer that never came back to fill in the size leaves it too large.
            made.frames = r.take(std::min<qsizetype>(size, kLargestFile));
            return finish(made);
        }
        // Chunks are padded to an even length: one of size 5 puts the next header 6 bytes after
        // its start. Seeking from `start` also passes over what was left unread, and as the size
        // is never negative, each turn moves forward by at least the 8 header bytes.
        r.seek(start + size + (size & 1));
    }
    return std::nullopt;
}

// The 80-bit extended number AIFF keeps its rate in.
double extended(Reader& r) {
    const std::uint32_t signAndExponent = r.be(2);
    const std::uint64_t mantissa = (static_cast<std::uint64_t>(r.be(4)) << 32) | r.be(4);
    if (mantissa == 0) return 0;
    // The mantissa's top bit is its whole part, so the 63 bits below it are taken off together
    // with the bias. For a rate of 44100 the stored exponent is 0x400E, giving 16398 - 16383 - 63
    // = -48, and 0xAC44000000000000 scaled by 2 to the power -48 is 44100.
    const int exponent = static_cast<int>(signAndExponent & 0x7FFF) - 16383 - 63;
    const double value = std::ldexp(static_cast<double>(mantissa), exponent);
    return (signAndExponent & 0x8000) ? -value : value;
}

std::optional<DecodedSound> decodeAiff(Reader& r, bool compressed) {
    DecodedSound made;
    bool haveFormat = false;
    while (r.has(8)) {
        const QByteArray id = r.take(4);
        const qsizetype size = r.be(4);
        const qsizetype start = r.position();
        if (id == "COMM") {
            if (size < 18 || !r.has(18)) return std::nullopt;
            made.channels = static_cast<int>(r.be(2));
            r.skip(4);  // frame count: the sound data says it too
            const int bits = static_cast<int>(r.be(2));
            const double rate = extended(r);
            // Tested before rounding, since a large exponent can make the rate infinite, for which
            // lround has no defined result.
            if (!(rate >= 1 && rate <= 384000)) return std::nullopt;
            made.rate = static_cast<int>(std::lround(rate));
            bool isFloat = false;
            bool bigEndian = true;
            // Plain AIFF holds big-endian integers. The compressed kind names its coding: "sowt"
            // swaps the byte order, the two spellings of "fl32" mean floats, "NONE" changes
            // nothing, and real compression is refused.
            if (compressed) {
                if (!r.has(4)) return std::nullopt;
                const QByteArray kind = r.take(4);
                if (kind == "sowt") {
                    bigEndian = false;
                } else if (kind == "fl32" || kind == "FL32") {
                    isFloat = true;
                } else if (kind != "NONE") {
                    return std::nullopt;
                }
            }
            // 8-bit AIFF samples are signed; the server knows only unsigned ones.
            if (bits == 8) return std::nullopt;
            const auto format = pcmFormat(bits, isFloat, bigEndian);
            if (!format) return std::nullopt;
            made.format = *format;
            haveFormat = true;
        } else if (id == "SSND") {
            if (!haveFormat || size < 8 || !r.has(8)) return std::nullopt;
            // The offset and the four bytes after it count in the chunk's size: with size 1008 and
            // offset 0, 1000 bytes of frames are taken.
            const qsizetype offset = r.be(4);
            r.skip(4);
            r.skip(offset);
            made.frames = r.take(std::min<qsizetype>(size - 8 - offset, kLargestFile));
            return finish(made);
        }
        r.seek(start + size + (size & 1));
    }
    return std::nullopt;
}

}  // namespace

int DecodedSound::bytesPerSample() const {
    switch (format) {
        case Format::u8:
            return 1;
        case Format::s16le:
        case Format::s16be:
            return 2;
        case Format::s24le:
        case Format::s24be:
            return 3;
        // The 32-bit integers and the 32-bit floats, in either byte order.
        default:
            return 4;
    }
}

double DecodedSound::seconds() const {
    if (rate <= 0 || channels <= 0) return 0;
    // Bytes to frames to seconds: 176400 bytes of 16-bit stereo at 44100 are 44100 frames, one
    // second.
    return static_cast<double>(frames.size()) / (bytesPerSample() * channels) / rate;
}

std::optional<DecodedSound> decodeSound(const QByteArray& bytes) {
    Reader r(bytes);
    if (!r.has(12)) return std::nullopt;
    const QByteArray outer = r.take(4);
    // The outer size is passed over; the decoders go by the bytes really there.
    r.skip(4);
    const QByteArray kind = r.take(4);
    if (outer == "RIFF" && kind == "WAVE") return decodeWave(r);
    if (outer == "FORM" && (kind == "AIFF" || kind == "AIFC")) return decodeAiff(r, kind == "AIFC");
    return std::nullopt;
}

std::optional<DecodedSound> readSoundFile(const QString& path) {
    QFile file(path);
    // Checked before readAll, so a huge file is not taken into memory. The extra 1024 bytes leave
    // room for headers around frames that reach the limit themselves.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile + 1024) return std::nullopt;
    return decodeSound(file.readAll());
}

}  // namespace pelm
