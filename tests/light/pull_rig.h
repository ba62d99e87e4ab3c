/*
 * Runs the real PullActions and its services over fake desktop parts, so a test can pull the light
 * and read back what happened. A test sets the public fields of the rig's host, windows, session
 * or fakes, calls through `actions`, moves `clock`, then checks the host's records or asks log(),
 * plays() and note(). The event log and the low battery switch outlive a rig, so the rig notes
 * where its own events start and resets the switch when it goes. Its members are built in the
 * order declared and each leans on earlier ones, so moving one can break construction or teardown.
 */
#pragma once

// The pull's actions on a clock the test moves, with every service real but over small fakes of the
// desktop, and a stand-in for the pull controller that records what the light was told.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "designs/art_fixture.h"
#include "designs/image_art.h"
#include "light/note_panel.h"
#include "light/pull_actions.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/session_watch.h"
#include "platform/user_defaults.h"
#include "platform/window_list.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "store/settings.h"
#include "system/browser_watch.h"
#include "system/coffee_mode.h"
#include "system/fakes.h"
#include "system/music_key.h"
#include "system/power_watch.h"
#include "system/sound.h"
#include "system/wallpaper.h"

namespace pullrig {

class Host final : public pelm::PullActionsHost {
  public:
    // The art is built from the member, not from the parameter, which has been moved from by then.
    // This needs design_ to stay declared before art_.
    explicit Host(pelm::Design design)
        : design_(std::move(design)), art_(std::make_unique<pelm::ImageArt>(design_)) {}

    struct LitCall {
        bool lit;
        int dips;
        double warmUp;
    };

    bool isLit() const override { return lit; }
    // As the view does: a change logs the "bulb" event with its cause.
    void setLit(bool on, int dips, pelm::Seconds warmUp) override {
        // Compared before `lit` is overwritten. Lighting a lit light again adds a LitCall but no
        // event, so litCalls can be longer than the log's list of changes.
        if (on != lit) pelm::EventLog::shared().bulbChanged(on);
        lit = on;
        litCalls.push_back({on, dips, warmUp});
    }
    const pelm::Design& design() const override { return design_; }
    pelm::ImageArt& art() const override { return *art_; }
    // Caps each request on its own and uses nothing up: with a budget of 2, asking for 3 gives 2,
    // every time.
    int allowedDips(int requested) override { return std::min(requested, dipBudget); }
    void updateMotionGating() override { ++gatings; }
    bool reduceMotionInEffect() const override { return reduceMotion; }
    bool desktopReducesMotion() const override { return desktopReduces; }
    // A point on the clock, not a length of time; a later call replaces the earlier one.
    void holdUntil(pelm::Seconds uptime) override { hold = uptime; }
    void pulled() override { ++pulls; }
    void openSettings() override { ++settingsOpened; }
    int spaceChanges() const override { return spaces; }
    pelm::Point noteAnchor() const override { return anchor; }
    pelm::Rect lightFrame() const override { return frame; }
    double lightDepth() const override { return depth; }
    std::optional<pelm::Rect> lightScreen() const override { return pelm::Rect::of(0, 0, 1600, 1000); }

    bool lit = false;
    std::vector<LitCall> litCalls;
    int dipBudget = 2;
    int gatings = 0;
    bool reduceMotion = false;
    bool desktopReduces = false;
    pelm::Seconds hold = 0;
    int pulls = 0;
    int settingsOpened = 0;
    int spaces = 0;
    // Inside the one screen of a test without a desktop (800 x 600).
    pelm::Point anchor{400, 500};
    // The top is at 600 and the middle at x 400, right above the anchor. Less the depth of 150,
    // the light's underside is at 450.
    pelm::Rect frame = pelm::Rect::of(300, 300, 200, 300);
    double depth = 150;

  private:
    pelm::Design design_;
    std::unique_ptr<pelm::ImageArt> art_;
};

class Windows final : public pelm::WindowList {
  public:
    std::vector<pelm::ClientWindow> windows() const override { return list; }
    std::optional<pelm::ClientWindow> activeWindow() const override { return std::nullopt; }
    int currentWorkspace() const override { return 0; }
    // Stays false even when `list` holds a window that fills the screen; a snapshot works that out
    // from the list itself.
    bool fullScreenInFront() const override { return false; }
    // Lowest window first, so the last entry is the one in front.
    std::vector<pelm::ClientWindow> list;
};

class Session final : public pelm::SessionWatch {
  public:
    bool asleep() const override { return false; }
    bool active() const override { return isActive; }
    // Setting this to false makes a snapshot report the screen as locked.
    bool isActive = true;
};

inline pelm::Design knobDesign(fixture::DesignsFolder& designs) {
    fixture::knobPictures(designs, QStringLiteral("knob"));
    return artfixture::configured(designs.add(QStringLiteral("knob"), fixture::knobJSON));
}

struct Rig {
    // The design function runs while the members are still being built. It may use the designs
    // folder, which is declared before host, but nothing declared after it.
    explicit Rig(std::function<pelm::Design(fixture::DesignsFolder&)> design = knobDesign)
        : host(design(designs)) {
        for (const char* file : {"Sounds/pull.wav", "Sounds/flickerA.wav", "Sounds/slot-ding.wav"}) {
            const QString path = bundle.resourcePath(QString::fromLatin1(file));
            QDir().mkpath(QFileInfo(path).absolutePath());
            // Leaves an empty file behind: the temporary QFile closes at the end of the statement.
            // The folder has to be made first, as opening a file does not create its parents.
            QFile(path).open(QIODevice::WriteOnly);
        }
        defaults.set(pelm::keys::SoundOn, true);
        defaults.set(pelm::keys::FlickerSound, "a");
        defaults.set(pelm::keys::Reverse, true);
        // Made after the sound files and settings are in place, so whatever it reads while being
        // built already finds them.
        actions = std::make_unique<pelm::PullActions>(
            host, pelm::PullActions::Links{settings, appearance, sound},
            pelm::PullServices{
                music, power, coffee, wallpaper, browsers, workspace,
                pelm::DesktopProbes{workspace, windows, session, players, [] { return screens(); }}});
        pelm::EventLog::shared().clearReason();
        // An index into the shared log, taken last so that events from earlier tests and from the
        // rig's own construction are left out.
        logStart = pelm::EventLog::shared().events().size();
    }
    // The switch is global. Resetting it here also covers a test that a failed ASSERT ends early.
    ~Rig() { pelm::pretendLowBattery = false; }

    static std::vector<pelm::ScreenInfo> screens() {
        return {{pelm::Rect::of(0, 0, 1600, 1000), pelm::Rect::of(0, 40, 1600, 930), 1, {}}};
    }

    void setActions(std::optional<pelm::Settings::Actions> chosen) { settings.setActions(chosen); }
    // The events since the rig was made, as "kind: text".
    QStringList log() const {
        QStringList lines;
        const auto& events = pelm::EventLog::shared().events();
        for (std::size_t i = logStart; i < events.size(); ++i)
            lines << events[i].kind + ": " + events[i].text;
        return lines;
    }
    // How often the sound of that name was played.
    int plays(const QString& name) {
        // Sounds are played away from the calling thread, so counting before the player is idle
        // could miss one.
        sound.player().waitUntilIdle();
        int count = 0;
        // The slash and the dot make the name match a whole file name: "ding" does not count
        // slot-ding.wav.
        for (const QString& call : output.calls())
            if (call.startsWith(QStringLiteral("play ")) && call.contains(QStringLiteral("/") + name + "."))
                ++count;
        return count;
    }
    QString note() const {
        // There may be no panel before the first note. No panel, a hidden one and an empty text
        // all read as an empty string.
        auto* panel = actions->feedback().notePanel();
        return panel && panel->window().isVisible() ? panel->text() : QString();
    }
    // Waits for the Dark/Light switch's answer, which comes from its own queue.
    bool switchAnswered(std::size_t writes) {
        // `writes` is the total since the rig was made, not the number still to come. The comma
        // lets events settle after the last write and still yields true; if the writes never
        // arrive, the result is false.
        return fakes::settle([&] { return scheme.written().size() >= writes; }) &&
               (fakes::settleBriefly(), true);
    }

    pelm::ManualClock clock;
    // Installed before any service is built and removed after all of them are gone, so none of
    // them meets the real clock.
    pelm::ScopedClock scopedClock{clock};
    QTemporaryDir folder;
    fixture::DesignsFolder designs;
    pelm::UserDefaults defaults{folder.filePath(QStringLiteral("config")), QStringLiteral("pulls")};
    pelm::Settings settings{defaults};
    fakes::ColorScheme scheme;
    fakes::Waiting waiting;
    fakes::Alerts alerts;
    pelm::Appearance appearance{scheme, waiting.waiting()};
    fakes::AudioOutput output;
    pelm::Bundle bundle{folder.path()};
    pelm::Sound sound{settings, output, bundle};
    fakes::KeepAwake keepAwake;
    pelm::CoffeeMode coffee{keepAwake};
    fakes::PowerSources powerSources;
    pelm::PowerWatch power;
    fakes::MediaPlayers players;
    pelm::MusicKey music{players, defaults, alerts};
    fakes::DesktopPictures pictures;
    pelm::Wallpaper wallpaper{settings, pictures};
    // The browser watch, the pull services and the probes all get this one fake, so a change to it
    // reaches all three.
    fakes::Workspace workspace;
    pelm::BrowserWatch browsers{workspace};
    Windows windows;
    Session session;
    Host host;
    // Declared after the host and services it works on, so it is destroyed before them.
    std::unique_ptr<pelm::PullActions> actions;
    std::size_t logStart = 0;
};

}  // namespace pullrig
