/*
 * Builds small WAVE and AIFF files in memory and checks what decodeSound makes of them. The
 * helpers le and be write the numbers, and wave and aiff wrap the same sound bytes in headers that
 * each case varies. One test expects the format, rate, channels and bytes back, the other expects
 * a result that is false.
 */
#include "platform/sound_file.h"

#include <gtest/gtest.h>

#include <QtEndian>

using pelm::DecodedSound;
using pelm::decodeSound;
using Format = DecodedSound::Format;

namespace {

// Lowest byte first: le(0x1234, 2) gives 34 12. The width may be at most 4, as a 32-bit value
// cannot be shifted by 32 or more.
QByteArray le(quint32 value, int width) {
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}
QByteArray be(quint32 value, int width) {
    QByteArray bytes = le(value, width);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// An extensible file has a marker where the tag stood and carries the tag further on. The derived
// fields follow from the arguments: 96000 frames a second of 2 channels at 24 bits make 576000
// bytes a second and 6 bytes a frame.
QByteArray wave(int tag, int channels, int rate, int bits, const QByteArray& frames,
                bool extensible = false) {
    QByteArray format = le(extensible ? 0xFFFE : tag, 2) + le(channels, 2) + le(rate, 4) +
                        le(rate * channels * bits / 8, 4) + le(channels * bits / 8, 2) + le(bits, 2);
    // The 22 counts what follows it: 2 + 4 + 2 + 14 bytes.
    if (extensible) format += le(22, 2) + le(bits, 2) + le(0, 4) + le(tag, 2) + QByteArray(14, '\0');
    // An odd-sized chunk before the sound data, which the reader must step over with its pad byte.
    const QByteArray chunks = "fmt " + le(format.size(), 4) + format + "LIST" + le(3, 4) + "abc" + '\0' +
                              "data" + le(frames.size(), 4) + frames;
    // The outer size leaves out its own eight-byte header but counts the four letters of WAVE.
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// The kind is written only for a compressed file. Channels times bits must come to at least 8,
// since the frame count is divided by the bytes of a frame: 48 bytes at 2 channels of 16 bits are
// 12 frames.
QByteArray aiff(bool compressed, const QByteArray& kind, int channels, int bits, const QByteArray& frames) {
    // 44100 as an 80-bit extended number.
    const QByteArray rate = QByteArray::fromHex("400EAC44000000000000");
    QByteArray common = be(channels, 2) + be(frames.size() / (channels * bits / 8), 4) + be(bits, 2) + rate;
    // The zero byte is the length of an empty compression name. It brings the chunk from 18 to 23
    // bytes, so a pad byte follows that the chunk's size does not count.
    if (compressed) common += kind + '\0';
    const QByteArray chunks = "COMM" + be(common.size(), 4) + common +
                              (common.size() % 2 ? QByteArray(1, '\0') : "") + "SSND" +
                              be(8 + frames.size(), 4) + be(0, 4) + be(0, 4) + frames;
    return "FORM" + be(4 + chunks.size(), 4) + (compressed ? "AIFC" : "AIFF") + chunks;
}

}  // namespace

TEST(SoundFile, ReadsTheUncompressedKindsOfWaveAndAiff) {
    // 48 bytes divide evenly by the frame size of each case, from 1 byte to 8, so no case ends in
    // a broken frame.
    const QByteArray frames(48, '\x11');
    const struct {
        const char* what;
        QByteArray bytes;
        Format format;
        int rate, channels;
    } cases[] = {
        {"16-bit wave", wave(1, 1, 48000, 16, frames), Format::s16le, 48000, 1},
        {"float wave", wave(3, 2, 44100, 32, frames), Format::float32le, 44100, 2},
        {"24-bit extensible wave", wave(1, 2, 96000, 24, frames, true), Format::s24le, 96000, 2},
        {"8-bit wave", wave(1, 1, 8000, 8, frames), Format::u8, 8000, 1},
        {"aiff", aiff(false, {}, 2, 16, frames), Format::s16be, 44100, 2},
        {"aifc, little-endian", aiff(true, "sowt", 1, 16, frames), Format::s16le, 44100, 1},
        {"aifc, float", aiff(true, "fl32", 1, 32, frames), Format::float32be, 44100, 1},
    };
    for (const auto& c : cases) {
        const auto sound = decodeSound(c.bytes);
        ASSERT_TRUE(sound) << c.what;
        EXPECT_EQ(sound->format, c.format) << c.what;
        EXPECT_EQ(sound->rate, c.rate) << c.what;
        EXPECT_EQ(sound->channels, c.channels) << c.what;
        EXPECT_EQ(sound->frames.size() % (qsizetype(sound->bytesPerSample()) * sound->channels), 0) << c.what;
        EXPECT_EQ(sound->frames, frames.left(sound->frames.size())) << c.what;
    }
}

TEST(SoundFile, RefusesWhatItCannotPlay) {
    const QByteArray frames(48, '\x11');
    QByteArray cut = wave(1, 1, 48000, 16, frames);
    // The cut falls inside the format chunk: 12 bytes of file header and 8 of chunk header leave
    // 10 of its 16 bytes.
    cut.truncate(30);
    // The mp3 header is given its length of 10 because a plain C string would end at its first
    // zero byte.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", {}},
        {"cut before its data", cut},
        {"compressed wave", wave(2, 1, 48000, 4, frames)},
        {"12-bit wave", wave(1, 1, 48000, 12, frames)},
        {"no sound data", wave(1, 1, 48000, 16, {})},
        {"no channels", wave(1, 0, 48000, 16, frames)},
        {"compressed aifc", aiff(true, "ima4", 1, 16, frames)},
        {"mp3", QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10) + frames},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(decodeSound(bytes)) << what;
}
