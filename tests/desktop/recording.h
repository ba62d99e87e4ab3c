#pragma once

// What a sound server's sink played, recorded from its monitor with the server's own recorder, and how
// loud and how long a sound was, in the recording or in a file.

#include <QProcess>
#include <QString>
#include <vector>

// How a run of samples sounds: levels are 0 to 1.
struct Heard {
    double start = -1;   // seconds from the first sample to the first one above the floor; -1 for none
    double seconds = 0;  // from the first sample above the floor to the last
    double peak = 0;
    double energy = 0;  // the squared level over time, in seconds: two sounds one after the other add up
    double above = 0;   // how long it was louder than the ceiling
};

Heard hear(const std::vector<double>& levels, int rate, double floor, double ceiling = 2);

// A sound file's samples, mixed to one channel; empty when it cannot be read.
struct FileSound {
    std::vector<double> levels;
    int rate = 0;
};
FileSound readSamples(const QString& path);

class Recording {
  public:
    static constexpr int rate = 48000;

    // From `source` (such as "null.monitor") of `server`, or of the environment's server.
    explicit Recording(const QString& source, const QString& server = {});
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // What was played since the recording started.
    Heard heard(double floor, double ceiling = 2);

  private:
    std::size_t take();

    QProcess recorder_;
    std::vector<double> levels_;
};
