#pragma once

// The Dark/Light switch: changes the desktop between Light and Dark, tells which one it shows, and
// keeps the store of that choice ready, so that a pull switches quickly.
//
// The store's connection stands where the switch first ran: opening it is "starting System Events", and
// its refusals come back as the same few error numbers, which decide the retries and the two failures.
// Every wait runs on the serial switch queue; results come back on the main thread.

#include <QObject>
#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "platform/color_scheme.h"
#include "platform/serial_queue.h"

namespace pelm {

// Set by the pull timing measurements: the switch and the hover check print their timing lines.
inline bool switchTimingLog = false;

class Appearance {
  public:
    struct Failure {
        enum class Kind { other, notAllowed };
        Kind kind = Kind::other;
        QString message;  // for `other`: ends with the error number in parentheses

        static Failure fromCode(int code, const std::optional<QString>& message);
        static Failure notAllowed() { return {Kind::notAllowed, {}}; }
        // As the pull log names it: notAllowed, or other("message").
        QString description() const;
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    using Completion = std::function<void(std::optional<Failure>)>;

    struct SwitchOutcome {
        std::optional<Failure> failure;
        int lastCode = 0;
        bool startedSystemEvents = false;
        int retries = 0;
    };

    // The error numbers of a connection that is gone, after which it is opened again and the write
    // repeated.
    static const std::set<int>& restartCodes();
    static constexpr int notRunning = -600;
    static constexpr int connectionInvalid = -609;
    static constexpr int noPort = -903;
    static constexpr int notPermitted = -1743;
    static constexpr int wouldNeedConsent = -1744;
    static constexpr int noSuchSetting = -1728;
    static constexpr int eventFailed = -10000;

    // Time on the switch queue: real seconds, or a test's.
    struct Waiting {
        std::function<double()> now;
        std::function<void(double seconds)> sleep;
        static Waiting real();
    };

    explicit Appearance(ColorSchemeStore& store = ColorSchemeStore::shared(),
                        Waiting waiting = Waiting::real());
    // Waits for what is queued.
    ~Appearance();
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;

    // Called on the main thread with the desktop's new mode whenever it changes.
    std::function<void(bool dark)> onChange;

    // Returns at once; `completion` runs later on the main thread with nothing (it worked) or the failure.
    void switchTo(bool dark, Completion completion);
    void showFailure(const Failure& failure);
    void warmUp();
    // Blocks until the switches and checks queued so far have run.
    void waitUntilIdle() { switchQueue_.waitUntilIdle(); }
    void hoverCheck();
    bool isDark() const;
    bool knownAllowed() const { return knownAllowed_; }

    // Runs on the switch queue; public for the tests, which call it there too.
    SwitchOutcome performSwitch(bool dark);

  private:
    int probe() const;
    std::pair<int, std::optional<QString>> sendDarkMode(bool dark);
    bool ensureSystemEventsRunning(double limitSeconds);
    void scheduleWarmUp(double start);
    void runWarmUp(double start);
    void restartSystemEventsIfQuit(bool print);
    void finishSwitch(const SwitchOutcome& outcome, double start, const Completion& completion);
    void reportMode();

    ColorSchemeStore& store_;
    Waiting waiting_;
    bool knownAllowed_ = false;
    double lastReadyCheck_ = -std::numeric_limits<double>::infinity();
    double lastErrorShown_ = -std::numeric_limits<double>::infinity();
    QObject anchor_;  // what is sent back to the main thread is dropped once this is gone
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last, so that it is the first to go: what it still runs uses everything above.
    SerialQueue switchQueue_{"site.pelm.switch"};
};

}  // namespace pelm
