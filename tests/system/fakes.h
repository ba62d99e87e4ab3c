/*
 * Keeps the state of each desktop service in plain fields that a test sets beforehand and reads
 * afterwards. Calls are recorded and their callbacks run before the call returns, except where a
 * test holds an answer or a write back. The colour store and the sound output lock their records,
 * since code under test may call them from its own queue; the other fakes have no locks and belong
 * on one thread. Alerts and power sources install themselves as the shared instance, while the
 * rest are handed to the code that uses them. The settle helpers run the event loop for results
 * that arrive through it.
 */
#pragma once

// Small stand-ins for the desktop's services, so that the rules can be tested without one, scripted by
// the tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/alerts.h"
#include "platform/audio_output.h"
#include "platform/color_scheme.h"
#include "platform/desktop_pictures.h"
#include "platform/global_keys.h"
#include "platform/keep_awake.h"
#include "platform/media_players.h"
#include "platform/power_sources.h"
#include "platform/workspace.h"
#include "system/appearance.h"

namespace fakes {

// Installed as the shared alerts while it lives.
class Alerts final : public pelm::Alerts {
  public:
    // The destructor installs nothing in its place rather than an earlier instance, so keep one of
    // these alive at a time.
    Alerts() { install(this); }
    ~Alerts() override { install(nullptr); }
    // Returns at once with the preset answer, so a test must choose it before the alert is run.
    int run(const pelm::Alert& alert) override {
        shown.push_back(alert);
        return answer;
    }
    std::vector<pelm::Alert> shown;
    int answer = 1;
};

class MediaPlayers final : public pelm::MediaPlayers {
  public:
    bool reachable() const override { return isReachable; }
    void reconnect() override { ++reconnects; }
    std::vector<pelm::MediaPlayer> players() const override { return list; }
    // Reports success for whatever name it is given, whether or not list contains it; tests check
    // sent to see what was asked.
    void playPause(const QString& busName, std::function<void(Result)> done) override {
        sent.push_back(busName);
        done({Outcome::sent, busName, {}});
    }
    QStringList playingSound() const override { return sound; }

    bool isReachable = true;
    int reconnects = 0;
    std::vector<pelm::MediaPlayer> list;
    QStringList sent;
    QStringList sound;
};

// A desktop with places that answer at once, or not at all when `absent` says why.
class DesktopPictures final : public pelm::DesktopPictures {
  public:
    void read(std::function<void(std::optional<Places>, QString)> done) override {
        // Counted before the check for absent, so failed reads are included.
        ++reads;
        if (absent) return done(std::nullopt, *absent);
        done(places, QString());
    }
    void show(const QString& place, const pelm::DesktopPicture& picture,
              std::function<void(std::optional<QString>)> done) override {
        // Recorded before the outcome is decided, so shown lists attempts, refused ones too.
        shown.emplace_back(place, picture);
        if (absent) return done(*absent);
        if (refusing.count(place)) return done(QStringLiteral("refused"));
        // Changes the stored picture so that a later read gives it back. A place that is not in
        // the list changes nothing and is still answered as a success.
        for (auto& p : places) {
            if (p.key == place) p.picture = picture;
        }
        done(std::nullopt);
    }
    pelm::DesktopPicture pictureForFile(const QString& path) const override {
        const QString uri = QStringLiteral("file://") + path;
        return {uri, uri, QStringLiteral("zoom"), std::nullopt};
    }

    Places places;
    std::optional<QString> absent;
    std::set<QString> refusing;
    std::vector<std::pair<QString, pelm::DesktopPicture>> shown;
    int reads = 0;
};

class GlobalKeys final : public pelm::GlobalKeys {
  public:
    // A new grab gives up the old key even if it then fails, so at most one is held. This does not
    // count as a release; releases counts explicit calls.
    Outcome grab(std::uint32_t keyCode, std::uint32_t modifiers) override {
        ++grabs;
        held.reset();
        if (outcome.grab == Grab::grabbed) held = std::make_pair(keyCode, modifiers);
        return outcome;
    }
    void release() override {
        ++releases;
        held.reset();
    }
    std::optional<QString> keyName(std::uint32_t keyCode) const override {
        auto it = names.find(keyCode);
        if (it == names.end()) return std::nullopt;
        return it->second;
    }
    std::vector<pelm::DesktopShortcut> desktopShortcuts() const override { return shortcuts; }
    // Acts as the user pressing the held key: after a release or a failed grab nothing is called.
    void press() {
        if (held && onPressed) onPressed();
    }

    Outcome outcome{Grab::grabbed, 0};
    std::optional<std::pair<std::uint32_t, std::uint32_t>> held;
    int grabs = 0;
    int releases = 0;
    std::map<std::uint32_t, QString> names;
    std::vector<pelm::DesktopShortcut> shortcuts;
};

class Workspace final : public pelm::Workspace {
  public:
    std::vector<pelm::AppInfo> handlersForScheme(const QString& scheme) const override {
        // Other schemes get an empty list, so code that asks for the wrong one finds no browsers.
        return scheme == QLatin1String("https") ? handlers : std::vector<pelm::AppInfo>{};
    }
    std::vector<pelm::RunningApp> runningApplications() const override { return running; }
    std::optional<pelm::RunningApp> frontmost() const override { return front; }
    // The attempt is recorded even if the application is listed as failing, which lets a test see
    // both the try and the fallback after it.
    void openWith(const QString& appId, const QString& address, bool activate, Done done) override {
        openedWith.push_back({appId, address, activate});
        done(failingApps.count(appId) ? std::optional<QString>(QStringLiteral("failed")) : std::nullopt);
    }
    void openDefault(const QString& addressOrPath, Done done) override {
        openedDefault << addressOrPath;
        done(failingDefault.count(addressOrPath) ? std::optional<QString>(QStringLiteral("no handler"))
                                                 : std::nullopt);
    }
    void activateApp(const pelm::RunningApp& app) {
        // Set before the notice goes out, so a listener that asks for the frontmost application
        // gets the new one.
        front = app;
        if (onActivated) onActivated(app);
    }

    struct Opened {
        QString appId, address;
        bool activate;
    };
    std::vector<pelm::AppInfo> handlers;
    std::vector<pelm::RunningApp> running;
    std::optional<pelm::RunningApp> front;
    std::vector<Opened> openedWith;
    QStringList openedDefault;
    std::set<QString> failingApps;
    std::set<QString> failingDefault;
};

// Called from the switch queue as well as the test, so every field is guarded.
class ColorScheme final : public pelm::ColorSchemeStore {
  public:
    bool exists() const override { return present; }
    // Closed is reported before locked: a store that is both answers notOpen until it has been
    // opened.
    Access access() const override {
        ++probes;
        if (!isOpen) return Access::notOpen;
        return locked ? Access::notPermitted : Access::allowed;
    }
    void open(std::function<void(bool)> opened) override {
        ++opens;
        if (canOpen) isOpen = true;
        // Passes on the resulting state, not whether this call changed it. A store that is already
        // open answers true even with canOpen off.
        opened(isOpen);
    }
    void close() override { isOpen = false; }
    // Ignores isOpen and locked; the script alone decides the outcome, and once it is used up each
    // write gets a default Outcome.
    Outcome write(bool dark, double) override {
        std::unique_lock guard(lock);
        // A store that is slow to confirm: the write waits until the test lets it go.
        released.wait(guard, [&] { return !held; });
        // Recorded after the wait, so a write that is being held does not yet appear in written().
        // The wait gives up the lock, which lets the test call holdWrites and written meanwhile.
        writes.push_back(dark);
        if (script.empty()) return {};
        Outcome next = script.front();
        script.pop_front();
        return next;
    }
    bool ask(double) override { return answers; }
    bool dark() const override { return darkNow; }

    void setScript(std::initializer_list<Outcome> outcomes) {
        const std::lock_guard guard(lock);
        // Replaces what is left of an earlier script instead of adding to it.
        script.assign(outcomes);
    }
    void holdWrites(bool hold) {
        {
            // The flag changes under the same lock the writer checks it with, so a release cannot
            // slip in between its check and its sleep. The notice follows after unlocking, so a
            // woken writer need not wait for this thread.
            const std::lock_guard guard(lock);
            held = hold;
        }
        released.notify_all();
    }
    std::vector<bool> written() {
        const std::lock_guard guard(lock);
        // Returns a copy made under the lock, so the caller can go through it while further writes
        // come in.
        return writes;
    }

    // These are read and set without the lock, which is why they are atomic; the fields below that
    // are not atomic need it.
    std::atomic<bool> present{true};
    std::atomic<bool> isOpen{true};
    std::atomic<bool> canOpen{true};
    std::atomic<bool> locked{false};
    std::atomic<bool> answers{true};
    std::atomic<bool> darkNow{false};
    // Mutable because access() is const and still counts its calls.
    mutable std::atomic<int> probes{0};
    std::atomic<int> opens{0};

  private:
    std::mutex lock;
    std::condition_variable released;
    bool held = false;
    std::deque<Outcome> script;
    std::vector<bool> writes;
};

// Time on the switch queue that moves only when the code sleeps.
struct Waiting {
    // Shared with the functions from waiting(), which hold their own reference, so the counter
    // outlives this object if they do.
    std::shared_ptr<std::atomic<double>> seconds = std::make_shared<std::atomic<double>>(100.0);
    pelm::Appearance::Waiting waiting() const {
        auto now = seconds;
        // Sleeping returns immediately and moves the counter on: a sleep of 3 seconds at 100.0
        // leaves it at 103.0.
        return {[now] { return now->load(); }, [now](double s) { *now = *now + s; }};
    }
};

// Answers at once, unless `deferred`: then `answerNow` gives the waiting answer.
class KeepAwake final : public pelm::KeepAwake {
  public:
    void hold(const QString& reason, std::function<void(Answer)> answered) override {
        reasons.push_back(reason);
        // There is room for one waiting answer; while deferred, a second hold replaces the first,
        // whose callback is then not called.
        waiting = std::move(answered);
        if (!deferred) answerNow();
    }
    void answerNow() {
        // Taken out before it is called, so that a callback which asks for a new hold does not
        // have its request cleared. Calling this with nothing waiting does nothing.
        auto answered = std::move(waiting);
        waiting = nullptr;
        if (!answered) return;
        if (refuseWith) return answered(Refused{*refuseWith, QStringLiteral("nothing holds")});
        held.push_back(next);
        // The hold is listed before the answer goes out, so the callback may release it at once.
        // Numbers run 41, 42 and so on, and a refusal uses none up.
        answered(next++);
    }
    // Releasing a number that is not held changes nothing.
    void release(HoldID hold) override { std::erase(held, hold); }
    bool deferred = false;
    std::function<void(Answer)> waiting;
    std::optional<int> refuseWith;
    std::vector<HoldID> held;
    std::vector<QString> reasons;
    HoldID next = 41;
};

class PowerSources final : public pelm::PowerSources {
  public:
    // As with the alerts, the destructor leaves no shared instance behind, so two of these must
    // not overlap.
    PowerSources() { pelm::PowerSources::install(this); }
    ~PowerSources() override { pelm::PowerSources::install(nullptr); }
    std::optional<pelm::PowerSourcesInfo> info() const override { return current; }
    bool lowPowerMode() const override { return saving; }
    std::optional<pelm::PowerSourcesInfo> current;
    bool saving = false;
};

// Records what the sound queue asked of each file's player.
class AudioOutput final : public pelm::AudioOutput {
  public:
    std::unique_ptr<pelm::AudioPlayer> player(const QString& path) override {
        const std::lock_guard guard(lock);
        log.push_back(QStringLiteral("make ") + path);
        // A path containing "broken" stands for a file that cannot be played. The "make" entry is
        // already in the log, so the attempt can still be seen.
        if (path.contains(QStringLiteral("broken"))) return nullptr;
        return std::make_unique<Player>(*this, path);
    }
    std::vector<QString> calls() {
        const std::lock_guard guard(lock);
        return log;
    }

  private:
    // Nested so that it can reach the output's private lock and log. It keeps a reference, so a
    // player must not outlive the output that made it.
    class Player final : public pelm::AudioPlayer {
      public:
        // Must not write to the log: player() still holds the lock here, and a std::mutex cannot
        // be taken twice by one thread.
        Player(AudioOutput& output, QString path) : output_(output), path_(std::move(path)) {}
        void setVolume(double volume) override { note(QStringLiteral("volume %1 ").arg(volume)); }
        void prepareToPlay() override { note(QStringLiteral("prepare ")); }
        void playFromStart() override { note(QStringLiteral("play ")); }

      private:
        void note(const QString& what) {
            const std::lock_guard guard(output_.lock);
            // The words end in a space and the path follows, so a volume of 0.5 for /a.wav is
            // logged as "volume 0.5 /a.wav". One log for all players keeps the order between
            // files.
            output_.log.push_back(what + path_);
        }
        AudioOutput& output_;
        QString path_;
    };
    std::mutex lock;
    std::vector<QString> log;
};

// Runs the event loop until `done` holds, at most `milliseconds`.
inline bool settle(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    // processEvents returns when nothing is pending, so the condition is checked again and again
    // and a change made by another thread is noticed without an event.
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more, so a condition that came true just as time ran out still counts.
    return done();
}

// Lets what was queued run when nothing will say that it has.
inline void settleBriefly() {
    // The condition never holds, so this runs for the full 200 milliseconds; use settle where
    // there is something to wait for.
    settle([] { return false; }, 200);
}

}  // namespace fakes
