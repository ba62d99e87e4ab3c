#pragma once

// Who plays sound: the sound server's playback streams, followed by its events on a thread of its own,
// so that reading them never waits on the sound server.

#include <QStringList>
#include <functional>
#include <memory>

namespace pelm::linux_desktop {

class PulseStreams {
  public:
    // `changed` runs on the main thread after the streams changed.
    explicit PulseStreams(std::function<void()> changed);
    ~PulseStreams();
    PulseStreams(const PulseStreams&) = delete;
    PulseStreams& operator=(const PulseStreams&) = delete;

    // The programs whose streams play now (not corked), by their application name.
    QStringList playing() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace pelm::linux_desktop
