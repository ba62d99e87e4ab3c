#pragma once

// Keeping the screen, and with it the computer, from going to sleep while nobody touches it. A hold ends
// when it is released or when the process ends, however it ends; it never stops a sleep that the user
// asks for. Main thread only.

#include <QString>
#include <cstdint>
#include <variant>

namespace pelm {

class KeepAwake {
  public:
    struct Refused {
        int status;  // why, as a number for the log
    };
    using HoldID = std::uint32_t;  // never 0

    virtual ~KeepAwake() = default;

    static KeepAwake& shared();

    virtual std::variant<HoldID, Refused> hold(const QString& reason) = 0;
    virtual void release(HoldID hold) = 0;
};

}  // namespace pelm
