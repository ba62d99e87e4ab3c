/*
 * Scripted doubles for desktop services: a test sets what they answer, runs the code under test
 * and then reads what they recorded. The color scheme and audio doubles guard their records with a
 * mutex, because a queue may write them while the test reads; the alerts, keep-awake and power
 * doubles keep plain fields without a lock. The alerts and power doubles also install themselves
 * on construction and uninstall on destruction. settle() drives the event loop until queued work
 * shows its effect.
 */
#pragma once

// Small stand-ins for the desktop's services, scripted by the tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/alerts.h"
#include "platform/audio_output.h"
#include "platform/color_scheme.h"
#include "platform/keep_awake.h"
#include "platform/power_sources.h"
#include "system/appearance.h"

namespace pelm::testing {

// Called from the switch queue as well as the test, so every field is guarded.
class FakeColorScheme final : public ColorSchemeStore {
  public:
    bool exists() const override { return present; }
    // A closed store reports notOpen even when it is also locked; the locked flag counts once the
    // store is open. The call is counted in a const method, hence the mutable counter.
    Access access() const override {
        ++probes;
        if (!isOpen) return Access::notOpen;
        return locked ? Access::notPermitted : Access::allowed;
    }
    void open(std::function<void(bool)> opened) override {
        ++opens;
        // Opening can set the flag but not clear it: with canOpen false, a store that is already
        // open stays open and the callback gets true. The callback runs before open() returns.
        if (canOpen) isOpen = true;
        opened(isOpen);
    }
    void close() override { isOpen = false; }
    Outcome write(bool dark, double) override {
        const std::lock_guard guard(lock);
        writes.push_back(dark);
        // Outcomes are used up one per write, in order. With two scripted, the third write gets a
        // default Outcome. The write is recorded whatever its outcome.
        if (script.empty()) return {};
        Outcome next = script.front();
        script.pop_front();
        return next;
    }
    bool ask(double) override { return answers; }
    bool dark() const override { return darkNow; }

    void setScript(std::initializer_list<Outcome> outcomes) {
        const std::lock_guard guard(lock);
        script.assign(outcomes);
    }
    std::vector<bool> written() {
        const std::lock_guard guard(lock);
        return writes;
    }

    std::atomic<bool> present{true};
    std::atomic<bool> isOpen{true};
    std::atomic<bool> canOpen{true};
    std::atomic<bool> locked{false};
    std::atomic<bool> answers{true};
    std::atomic<bool> darkNow{false};
    mutable std::atomic<int> probes{0};
    std::atomic<int> opens{0};

  private:
    std::mutex lock;
    std::deque<Outcome> script;
    std::vector<bool> writes;
};

// Time on the switch queue that moves only when the code sleeps.
struct FakeWaiting {
    std::shared_ptr<std::atomic<double>> seconds = std::make_shared<std::atomic<double>>(100.0);
    Appearance::Waiting waiting() const {
        // The lambdas hold their own reference to the shared clock, so they stay usable after this
        // struct is gone. Sleeping 2.5 from the start moves it from 100 to 102.5 without waiting.
        auto now = seconds;
        return {[now] { return now->load(); }, [now](double s) { *now = *now + s; }};
    }
};

class FakeAlerts final : public Alerts {
  public:
    FakeAlerts() { Alerts::install(this); }
    // Clears the installation whoever holds it, so keep one of these alive at a time.
    ~FakeAlerts() override { Alerts::install(nullptr); }
    int run(const Alert& alert) override {
        shown.push_back(alert);
        return answer;
    }
    std::vector<Alert> shown;
    int answer = 1;
};

class FakeKeepAwake final : public KeepAwake {
  public:
    std::variant<HoldID, Refused> hold(const QString& reason) override {
        reasons.push_back(reason);
        // A refused request is still noted in reasons but takes no number. Otherwise the first
        // hold gets 41 and the second 42.
        if (refuseWith) return Refused{*refuseWith};
        held.push_back(next);
        return next++;
    }
    // Erases by value: a number that is not held changes nothing.
    void release(HoldID hold) override { std::erase(held, hold); }
    std::optional<int> refuseWith;
    std::vector<HoldID> held;
    std::vector<QString> reasons;
    HoldID next = 41;
};

class FakePowerSources final : public PowerSources {
  public:
    FakePowerSources() { PowerSources::install(this); }
    ~FakePowerSources() override { PowerSources::install(nullptr); }
    std::optional<PowerSourcesInfo> info() const override { return current; }
    bool lowPowerMode() const override { return saving; }
    std::optional<PowerSourcesInfo> current;
    bool saving = false;
};

// Records what the sound queue asked of each file's player.
class FakeAudioOutput final : public AudioOutput {
  public:
    std::unique_ptr<AudioPlayer> player(const QString& path) override {
        const std::lock_guard guard(lock);
        log.push_back(QStringLiteral("make ") + path);
        // The attempt is logged before this, so a test can count the tries for a file that yields
        // no player.
        if (path.contains(QStringLiteral("broken"))) return nullptr;
        return std::make_unique<Player>(*this, path);
    }
    std::vector<QString> calls() {
        const std::lock_guard guard(lock);
        return log;
    }

  private:
    class Player final : public AudioPlayer {
      public:
        Player(FakeAudioOutput& output, QString path) : output_(output), path_(std::move(path)) {}
        void setVolume(double volume) override { note(QStringLiteral("volume %1 ").arg(volume)); }
        void prepareToPlay() override { note(QStringLiteral("prepare ")); }
        void playFromStart() override { note(QStringLiteral("play ")); }

      private:
        void note(const QString& what) {
            // Takes the mutex that player() holds while it builds a Player, so the constructor
            // must not call note().
            const std::lock_guard guard(output_.lock);
            output_.log.push_back(what + path_);
        }
        // A plain reference: the output must outlive the players it hands out.
        FakeAudioOutput& output_;
        QString path_;
    };
    std::mutex lock;
    std::vector<QString> log;
};

// Runs the event loop until `done` holds, at most `milliseconds`.
inline bool settle(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    // A handler that runs long can overrun the limit. done() is asked once more at the end, so a
    // condition met during the last round still counts.
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Lets what was queued run when nothing will say that it has.
inline void settleBriefly() {
    // The condition never holds, so this takes the full 200 ms.
    settle([] { return false; }, 200);
}

}  // namespace pelm::testing
