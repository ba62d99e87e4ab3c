/*
 * Turns sound into levels between -1 and 1 and measures them, whether they come from a file or
 * from a running parec process. Both readers divide 16-bit samples by 32768, so hear() can compare
 * a file with what was really played. A Recording gathers samples in levels_, which is emptied
 * once when the constructor has seen data arrive and only grows after that, so each heard() covers
 * everything since then.
 */
#include "recording.h"

#include <QtEndian>
#include <cmath>

#include "platform/sound_file.h"
#include "service_tools.h"

// At 48000 samples a second, with samples 4800 to 9599 above the floor, start is 0.1 and seconds
// is 4800 / 48000 = 0.1. Quiet gaps between the first and last loud sample count as part of the
// length. If nothing passes the floor, start stays -1.
Heard hear(const std::vector<double>& levels, int rate, double floor, double ceiling) {
    Heard heard;
    long first = -1, last = -1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double level = std::abs(levels[i]);
        heard.peak = std::max(heard.peak, level);
        heard.energy += level * level / rate;
        if (level > ceiling) heard.above += 1.0 / rate;
        if (level > floor) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
        }
    }
    if (first >= 0) {
        heard.start = static_cast<double>(first) / rate;
        heard.seconds = static_cast<double>(last - first + 1) / rate;
    }
    return heard;
}

FileSound readSamples(const QString& path) {
    const auto sound = pelm::readSoundFile(path);
    // The shipped sounds are 16-bit; that is all these tests need to read.
    if (!sound || sound->format != pelm::DecodedSound::Format::s16le || sound->channels < 1) return {};
    FileSound file{{}, sound->rate};
    const auto* data = sound->frames.constData();
    // The division drops an incomplete last frame: 10 bytes of stereo give 10 / 4 = 2 frames.
    const std::size_t frames =
        static_cast<std::size_t>(sound->frames.size()) / (std::size_t{2} * std::size_t(sound->channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        double sum = 0;
        for (int channel = 0; channel < sound->channels; ++channel)
            sum += qFromLittleEndian<qint16>(data + 2 * (frame * sound->channels + channel)) / 32768.0;
        // The channels are averaged, so opposite levels such as 0.5 and -0.5 cancel to 0.
        file.levels.push_back(sum / sound->channels);
    }
    return file;
}

Recording::Recording(const QString& source, const QString& server) {
    QStringList arguments{QStringLiteral("-d"),
                          source,
                          QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"),
                          QStringLiteral("--rate=48000"),
                          QStringLiteral("--channels=1"),
                          QStringLiteral("--latency-msec=5")};
    if (!server.isEmpty()) arguments << QStringLiteral("--server=") + server;
    recorder_.start(QStringLiteral("parec"), arguments);
    recorder_.waitForStarted(5000);
    // Recording once the monitor delivers: it sends silence all the time.
    waitFor([this] { return take() > rate / 10; }, 5000);
    // Drops the samples that only proved the recorder is delivering, so that times count from
    // here.
    levels_.clear();
}

Recording::~Recording() {
    recorder_.kill();
    recorder_.waitForFinished(2000);
}

Heard Recording::heard(double floor, double ceiling) {
    take();
    return hear(levels_, rate, floor, ceiling);
}

// Returns the total held, not the number just added. It takes only what QProcess has already
// received, so the event loop must have run for new sound to be there.
std::size_t Recording::take() {
    const QByteArray bytes = recorder_.readAllStandardOutput();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        levels_.push_back(qFromLittleEndian<qint16>(bytes.constData() + i) / 32768.0);
    return levels_.size();
}
