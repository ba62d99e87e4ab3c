/*
 * Hangs a BulbView in a BulbPanel and drives it through a PullController whose services are mostly
 * fakes. The constructor installs the global fakes, builds settings, view and panel, links them to
 * the controller and starts it. A test then acts as the hand: press, drag and release set the
 * shared `pointer` before they tell the controller, which reads the same place back through its
 * pointerSource. Time passes only when run() advances the manual clock. The members' order is
 * their construction order, and the destructor takes the controller down before the fakes are
 * uninstalled.
 */
#pragma once

// The whole pull engine on a clock the test advances: a real view and window (off screen), the settings in
// a folder of their own, and small stand-ins for the desktop's services, its windows and the pointer.

#include <memory>
#include <vector>

#include "../store/fixture.h"
#include "../system/fakes.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/motion_preference.h"
#include "platform/screens.h"
#include "platform/session_watch.h"
#include "platform/window_list.h"
#include "store/event_log.h"
#include "store/settings.h"
#include "system/appearance.h"
#include "system/browser_watch.h"
#include "system/coffee_mode.h"
#include "system/music_key.h"
#include "system/power_watch.h"
#include "system/sound.h"
#include "system/wallpaper.h"

namespace lightfixture {

// Setting `fullScreen` changes only what the next query answers; nothing here calls
// onFullScreenChange, so the change is not announced.
class QuietWindows final : public pelm::WindowList {
  public:
    std::vector<pelm::ClientWindow> windows() const override { return list; }
    std::optional<pelm::ClientWindow> activeWindow() const override { return std::nullopt; }
    int currentWorkspace() const override { return 0; }
    bool fullScreenInFront() const override { return fullScreen; }
    std::vector<pelm::ClientWindow> list;
    bool fullScreen = false;
};

// Registers itself for as long as it lives. `reduces` is read at each query, so a test may flip it
// midway.
class FixedMotionPreference final : public pelm::MotionPreference {
  public:
    FixedMotionPreference() { install(this); }
    ~FixedMotionPreference() override { install(nullptr); }
    bool reducesMotion() const override { return reduces; }
    bool reduces = false;
};

// The controller keeps a lambda over `this`, so a rig has to stay where it was built. The
// unique_ptr members and the declared destructor rule out copies and moves.
struct ControllerRig {
    // `shown` is the design that hangs, `loaded` the list the controller is given. With {a} alone
    // the list is {a}; with a and {b, c} it is {b, c}, and a hangs without being in it.
    explicit ControllerRig(pelm::Design shown, std::vector<pelm::Design> loaded = {})
        : designs(loaded.empty() ? std::vector<pelm::Design>{shown} : std::move(loaded)) {
        // Installed before anything below is built, so that a lookup of these services made during
        // construction finds the fakes.
        pelm::MediaPlayers::install(&players);
        pelm::Workspace::install(&workspace);
        pelm::DesktopPictures::install(&pictures);
        settings = std::make_unique<pelm::Settings>(*defaults);
        appearance = std::make_unique<pelm::Appearance>(scheme, waiting.waiting());
        sound = std::make_unique<pelm::Sound>(*settings, audio);
        panel = std::make_unique<pelm::BulbPanel>();
        auto shownView = std::make_unique<pelm::BulbView>(settings->configured(shown), pelm::ClickMode::off,
                                                          pelm::BulbPanel::initialSize);
        // Taken before the move, which empties shownView; the panel owns the view from then on.
        view = shownView.get();
        panel->setView(std::move(shownView));
        // The two shared() watches belong to the whole process, so unlike the fakes they are not
        // fresh for each rig.
        pelm::PullServices services{std::make_unique<pelm::MusicKey>(players, *defaults, alerts),
                                    std::make_unique<pelm::PowerWatch>(),
                                    std::make_unique<pelm::CoffeeMode>(keepAwake),
                                    std::make_unique<pelm::Wallpaper>(*settings, pictures),
                                    pelm::BrowserWatch::shared(),
                                    workspace,
                                    pelm::DesktopProbes{workspace, windows, pelm::SessionWatch::shared(),
                                                        players, [] { return pelm::Screens::all(); }}};
        controller = std::make_unique<pelm::PullController>(
            pelm::PullController::Links{*view, *panel, *appearance, *settings, *sound, designs, windows},
            std::move(services));
        // The controller needs the view to be built and the view needs the controller for its
        // input, so this link can only be made now. The loop starts last, once input, pointer and
        // layout are in place.
        view->setInput(controller.get());
        controller->pointerSource = [this] { return pointer; };
        controller->relayout();
        panel->window().orderFront();
        controller->start();
    }
    ~ControllerRig() {
        // Without this the controller would go only after this body, with the fakes already
        // uninstalled.
        controller.reset();
        pelm::DesktopPictures::install(nullptr);
        pelm::Workspace::install(nullptr);
        pelm::MediaPlayers::install(nullptr);
    }

    // The top of the handle on the screens, where a hand takes the light.
    pelm::Point grip() const { return view->screenPoint(view->layout().stringGeometry(view->pose).handle); }
    void press(pelm::Point at, pelm::Modifiers modifiers = {}, int clicks = 1) {
        pointer = at;
        pelm::PointerEvent pressed = event(pelm::PointerPhase::pressed, modifiers, clicks);
        pressed.screenLocation = at;
        controller->pointerPressed(pressed);
    }
    // pointerDragged() takes no position: the new place reaches the controller through `pointer`,
    // which is therefore set first.
    void drag(pelm::Point to) {
        pointer = to;
        controller->pointerDragged();
    }
    void release(pelm::Point at, int clicks = 1) {
        pointer = at;
        controller->pointerReleased(event(pelm::PointerPhase::released, {}, clicks));
    }
    // Frames of the loop until it stops, at most `seconds`.
    void run(double seconds) { manualClock.advance(seconds); }

    // The texts of the event log of that kind, oldest first.
    QStringList logged(const QString& kind) const {
        QStringList texts;
        const auto& events = pelm::EventLog::shared().events();
        // The log is shared by the process, so the entries from before this rig are skipped: with
        // 12 of them, reading starts at index 12.
        for (std::size_t i = logStart; i < events.size(); ++i)
            if (events[i].kind == kind) texts << events[i].text;
        return texts;
    }

    static pelm::PointerEvent event(pelm::PointerPhase phase, pelm::Modifiers modifiers, int clicks) {
        pelm::PointerEvent e;
        e.phase = phase;
        e.button = pelm::PointerButton::left;
        e.modifiers = modifiers;
        e.clickCount = clicks;
        return e;
    }

    // Declared first, so that the test's clock is in force before the other members are built and
    // until they are gone.
    pelm::ManualClock manualClock;
    pelm::ScopedClock clock{manualClock};
    DefaultsFolder folder;
    std::unique_ptr<pelm::UserDefaults> defaults = folder.open();
    fakes::MediaPlayers players;
    fakes::Workspace workspace;
    fakes::Alerts alerts;
    fakes::DesktopPictures pictures;
    fakes::ColorScheme scheme;
    fakes::Waiting waiting;
    fakes::KeepAwake keepAwake;
    fakes::PowerSources power;
    fakes::AudioOutput audio;
    FixedMotionPreference motion;
    QuietWindows windows;
    std::vector<pelm::Design> designs;
    std::unique_ptr<pelm::Settings> settings;
    std::unique_ptr<pelm::Appearance> appearance;
    std::unique_ptr<pelm::Sound> sound;
    std::unique_ptr<pelm::BulbPanel> panel;
    // Not owned: valid while `panel` holds the view.
    pelm::BulbView* view = nullptr;
    std::unique_ptr<pelm::PullController> controller;
    pelm::Point pointer;
    // Read before the constructor's body runs, so what the body logs is included in logged().
    std::size_t logStart = pelm::EventLog::shared().events().size();
};

}  // namespace lightfixture
