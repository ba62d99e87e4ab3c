/*
 * Switches the desktop between light and dark through a ColorSchemeStore, keeping the slow work
 * off the main thread. A switch is queued on switchQueue_, opens the store if it isn't running,
 * writes with a few retries, then hands its outcome back to the main thread. warmUp and hoverCheck
 * use the same queue to get the store ready before a pull needs it. knownAllowed_ links them: a
 * successful switch or a permitted warm-up sets it on the main thread, and hoverCheck does nothing
 * until then.
 */
#include "system/appearance.h"

#include <chrono>
#include <thread>

#include "platform/alerts.h"
#include "platform/clock.h"
#include "platform/main_thread.h"
#include "platform/system_log.h"

namespace pelm {
namespace {

constexpr double kStartLimitSeconds = 3;
constexpr double kPollSeconds = 0.05;
constexpr double kSendLimitSeconds = 120;
constexpr double kWarmUpLimitSeconds = 10;
constexpr double kHoverCheckSeconds = 5;
constexpr double kOtherAlertSeconds = 60;
// Two retries mean at most three writes for one switch, each retry preceded by its own wait of up
// to kStartLimitSeconds.
constexpr int kMostRetries = 2;

const char* yesNo(bool yes) {
    return yes ? "yes" : "no";
}

// The code chosen here decides what follows: notOpen and connectionLost map to codes in
// restartCodes(), so they are retried, while the other failures end the switch at once.
int codeOf(ColorSchemeStore::Result result) {
    using R = ColorSchemeStore::Result;
    switch (result) {
        case R::written:
            return 0;
        case R::notOpen:
            return Appearance::notRunning;
        case R::connectionLost:
            return Appearance::connectionInvalid;
        case R::notPermitted:
            return Appearance::notPermitted;
        case R::noSuchSetting:
            return Appearance::noSuchSetting;
        case R::notKept:
            return Appearance::eventFailed;
    }
    // Reached only by a value outside the enumerators; it must count as a failure, since 0 means
    // written.
    return Appearance::eventFailed;
}

// A locked setting is no permission the user can grant: the administrator's lock holds for every
// program, the desktop's own settings program too, so the alert says so and offers nothing to open.
const QString kLockedMessage = QStringLiteral("Pelmlight can't switch Light and Dark Mode here");
const QString kLockedDetail = QStringLiteral(
    "The desktop's Light and Dark setting is locked. Whoever looks after this computer has fixed it, so no "
    "program can change it, and there is no permission that would let Pelmlight do so.\n\nAsk them to unlock "
    "the setting, then pull the cord again.");

}  // namespace

// Both permission codes drop the message, as the alert for them has fixed text. Otherwise a
// missing and an empty message read the same: "Busy" with code 7 gives "Busy (code 7)", and no
// message gives "Unknown problem (code 7)", provided 7 is no permission code.
Appearance::Failure Appearance::Failure::fromCode(int code, const std::optional<QString>& message) {
    if (code == notPermitted || code == wouldNeedConsent) return notAllowed();
    const QString text = message && !message->isEmpty() ? *message : QStringLiteral("Unknown problem");
    return {Kind::other, text + QStringLiteral(" (code %1)").arg(code)};
}

QString Appearance::Failure::description() const {
    if (kind == Kind::notAllowed) return QStringLiteral("notAllowed");
    return QStringLiteral("other(\"%1\")").arg(message);
}

const std::set<int>& Appearance::restartCodes() {
    static const std::set<int> codes{notRunning, connectionInvalid, noPort};
    return codes;
}

// A steady clock keeps deadlines right when the wall clock is changed. Its zero point means
// nothing, so only differences between two readings are used.
Appearance::Waiting Appearance::Waiting::real() {
    return {[] {
                using namespace std::chrono;
                return duration<double>(steady_clock::now().time_since_epoch()).count();
            },
            [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }};
}

Appearance::Appearance(ColorSchemeStore& store, Waiting waiting)
    : store_(store), waiting_(std::move(waiting)) {
    // The reported value is ignored because reportMode reads the mode afresh once it is on the
    // main thread. The callback holds this, so the destructor has to clear it.
    store_.onChange = [this](bool) { reportMode(); };
}

Appearance::~Appearance() {
    store_.onChange = nullptr;
    *alive_ = false;
    // Queued jobs use this object's members, so they must end before those go. This can hold up
    // destruction for as long as a running switch takes.
    switchQueue_.waitUntilIdle();
}

bool Appearance::isDark() const {
    return store_.dark();
}

void Appearance::reportMode() {
    onMainThread(&anchor_, [this] {
        if (onChange) onChange(isDark());
    });
}

// The permission probe: it asks nothing of the store and never prompts.
int Appearance::probe() const {
    switch (store_.access()) {
        case ColorSchemeStore::Access::allowed:
            return 0;
        case ColorSchemeStore::Access::notOpen:
            return notRunning;
        case ColorSchemeStore::Access::notPermitted:
            return notPermitted;
    }
    return notRunning;
}

void Appearance::switchTo(bool dark, Completion completion) {
    assertMainThread();
    // Taken before queueing, so the logged time includes any wait in the queue.
    const double start = waiting_.now();
    switchQueue_.async([this, dark, start, completion = std::move(completion)] {
        const SwitchOutcome outcome = performSwitch(dark);
        onMainThread(&anchor_,
                     [this, outcome, start, completion] { finishSwitch(outcome, start, completion); });
    });
}

Appearance::SwitchOutcome Appearance::performSwitch(bool dark) {
    SwitchOutcome outcome;
    // Any other answer lets the write find out for itself.
    if (probe() == notRunning) {
        outcome.startedSystemEvents = true;
        // The result is ignored: the write's own code decides whether the switch worked.
        ensureSystemEventsRunning(kStartLimitSeconds);
    }
    auto [code, message] = sendDarkMode(dark);
    while (code != 0) {
        // With the store never opening, the first write fails, retries goes to 1 and then 2 with a
        // write after each, and the third failure breaks out here with its code kept. A refused
        // permission breaks out with retries still 0.
        if (!restartCodes().contains(code) || outcome.retries >= kMostRetries) break;
        ++outcome.retries;
        ensureSystemEventsRunning(kStartLimitSeconds);
        outcome.startedSystemEvents = true;
        std::tie(code, message) = sendDarkMode(dark);
    }
    outcome.lastCode = code;
    if (code != 0) outcome.failure = Failure::fromCode(code, message);
    return outcome;
}

std::pair<int, std::optional<QString>> Appearance::sendDarkMode(bool dark) {
    const auto written = store_.write(dark, kSendLimitSeconds);
    const int code = codeOf(written.result);
    if (code == 0) return {0, std::nullopt};
    return {code, written.message.isEmpty() ? std::nullopt : std::optional<QString>(written.message)};
}

// Blocks the calling thread while it polls, so it belongs on switchQueue_. True means only that
// the store is running; it may still refuse permission.
bool Appearance::ensureSystemEventsRunning(double limitSeconds) {
    if (probe() != notRunning) return true;
    // The callback is empty because the polling below finds out when the store is up.
    if (store_.exists()) store_.open([](bool) {});
    const double deadline = waiting_.now() + limitSeconds;
    while (waiting_.now() < deadline) {
        if (probe() != notRunning) return true;
        waiting_.sleep(kPollSeconds);
    }
    // One last look, for a store that came up during the final sleep.
    return probe() != notRunning;
}

// A failure leaves knownAllowed_ as it was, and the completion gets an empty optional on success.
void Appearance::finishSwitch(const SwitchOutcome& outcome, double start, const Completion& completion) {
    if (!outcome.failure) knownAllowed_ = true;
    if (switchTimingLog) {
        const QString result = outcome.failure ? QStringLiteral("FAILED (code %1)").arg(outcome.lastCode)
                                               : QStringLiteral("worked");
        printLine(QStringLiteral(
                      "Pelmlight switch: %1 after %2 ms; System Events had to be started: %3; retries: %4")
                      .arg(result)
                      .arg(QString::number((waiting_.now() - start) * 1000, 'f', 0))
                      .arg(QLatin1String(yesNo(outcome.startedSystemEvents)))
                      .arg(outcome.retries));
    }
    if (completion) completion(outcome.failure);
}

void Appearance::warmUp() {
    assertMainThread();
    const double start = waiting_.now();
    if (store_.access() != ColorSchemeStore::Access::notOpen) return scheduleWarmUp(start);
    if (!store_.exists()) return;
    std::weak_ptr<bool> alive = alive_;
    // The callback may come after this object is gone, so it checks alive_ through a weak pointer
    // before touching this.
    store_.open([this, alive, start](bool) {
        // Whatever the opening gave, the warm-up finds out for itself.
        if (auto living = alive.lock(); living && *living) scheduleWarmUp(start);
    });
}

void Appearance::scheduleWarmUp(double start) {
    switchQueue_.async([this, start] { runWarmUp(start); });
}

void Appearance::runWarmUp(double start) {
    const int status = probe();
    if (status != 0) {
        printLine(
            QStringLiteral("Pelmlight warm-up: skipped, permission not granted yet (status %1)").arg(status));
        return;
    }
    // Set on the main thread, where hoverCheck reads it, and before the question below, so a store
    // that gives no reply still counts as permitted.
    onMainThread(&anchor_, [this] { knownAllowed_ = true; });
    const bool answered = store_.ask(kWarmUpLimitSeconds);
    printLine(
        QStringLiteral("Pelmlight warm-up: permission granted; switch ready %1 ms after warm-up began (%2)")
            .arg(QString::number((waiting_.now() - start) * 1000, 'f', 0),
                 answered ? QStringLiteral("ok") : QStringLiteral("no reply")));
}

void Appearance::hoverCheck() {
    assertMainThread();
    const double now = Clock::shared().uptime();
    // After a check at 100 s, a hover at 105 s is skipped and one at 105.1 s checks again.
    if (!knownAllowed_ || !(now - lastReadyCheck_ > kHoverCheckSeconds)) return;
    lastReadyCheck_ = now;
    // Copied here so that the queued job uses the value from the time of the hover.
    const bool print = switchTimingLog;
    switchQueue_.async([this, print] { restartSystemEventsIfQuit(print); });
}

void Appearance::restartSystemEventsIfQuit(bool print) {
    if (probe() != notRunning) return;
    const bool started = ensureSystemEventsRunning(kStartLimitSeconds);
    if (print)
        printLine(QStringLiteral("Pelmlight hover check: System Events had quit; started again: ") +
                  QLatin1String(yesNo(started)));
}

void Appearance::showFailure(const Failure& failure) {
    assertMainThread();
    if (failure.kind == Failure::Kind::notAllowed) {
        Alerts::shared().run({kLockedMessage, kLockedDetail, {QStringLiteral("OK")}});
        return;
    }
    const double now = Clock::shared().uptime();
    // After an alert at 200 s, a failure at 259 s is dropped and one at 260 s is shown. Dropped
    // failures don't extend the pause, and the locked-setting alert above isn't limited at all.
    if (now - lastErrorShown_ < kOtherAlertSeconds) return;
    lastErrorShown_ = now;
    Alerts::shared().run(
        {QStringLiteral("Pelmlight couldn't switch Light and Dark Mode"),
         QStringLiteral("The desktop reported this problem:\n") + failure.message +
             QStringLiteral("\n\nYou can still switch it yourself in the desktop's settings program."),
         {QStringLiteral("OK")}});
}

}  // namespace pelm
