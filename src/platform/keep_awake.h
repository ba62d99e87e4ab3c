#pragma once

// Keeping the screen, and with it the computer, from going to sleep while nobody touches it. A hold ends
// when it is released or when the process ends, however it ends; it never stops a sleep that the user
// asks for. Main thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <variant>

namespace pelm {

class KeepAwake {
  public:
    struct Refused {
        int status;  // why, as a number for the log
        QString why;
    };
    using HoldID = std::uint32_t;  // never 0
    using Answer = std::variant<HoldID, Refused>;

    virtual ~KeepAwake() = default;

    static KeepAwake& shared();

    // A hold counts only once something really keeps the screen awake; a service that is merely there,
    // or does not answer, holds nothing. `answered` runs on the main thread, within this call when the
    // answer is known at once, else once the desktop has answered (within a few seconds).
    virtual void hold(const QString& reason, std::function<void(Answer)> answered) = 0;
    // Ends a hold that was given.
    virtual void release(HoldID hold) = 0;
};

}  // namespace pelm
