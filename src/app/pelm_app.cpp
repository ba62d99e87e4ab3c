#include "app/pelm_app.h"

#include <future>

#include "designs/art_pictures.h"
#include "designs/choices.h"
#include "designs/desktop_state.h"
#include "designs/image_art.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/hint_panel.h"
#include "light/note_panel.h"
#include "light/pull_actions.h"
#include "light/pull_controller.h"
#include "light/pull_feedback.h"
#include "onboarding/launch_switches.h"
#include "onboarding/updates.h"
#include "platform/appearance_mode.h"
#include "platform/arguments.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/free_memory.h"
#include "platform/main_thread.h"
#include "platform/motion_preference.h"
#include "platform/screens.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "platform/window_list.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_model.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "system/appearance.h"
#include "system/browser_watch.h"
#include "system/hot_key.h"
#include "system/sound.h"
#include "ui/fonts.h"

namespace pelm {
PelmApp::PelmApp(UserDefaults& defaults) : settings_(defaults) {}

PelmApp::~PelmApp() {
    if (model_) model_->setPull(nullptr);
    // The light may still report while it goes; the panel it would tell is gone first.
    if (pull_) {
        pull_->onCoffeeChange = nullptr;
        pull_->onOpenSettings = nullptr;
        pull_->onPositionReset = nullptr;
        pull_->onPlaced = nullptr;
        pull_->onPull = nullptr;
    }
}

bool PelmApp::isTestRun(const QStringList& arguments) {
    // The program's path comes first and never counts.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (isTestSwitch(arguments[i])) return true;
    }
    return false;
}

std::vector<Design> PelmApp::usableDesigns(const std::vector<Design>& designs) {
    std::vector<Design> usable;
    for (const auto& d : designs) {
        if (d.available && d.status == Design::Status::live) usable.push_back(d);
    }
    return usable;
}

std::optional<Design> PelmApp::startDesign(const std::vector<Design>& designs,
                                           const std::optional<QString>& saved) {
    if (!saved) return std::nullopt;
    for (const auto& d : designs) {
        if (d.id == *saved) return d;
    }
    return std::nullopt;
}

std::optional<Design> PelmApp::fallbackDesign(const std::vector<Design>& designs) {
    return startDesign(designs, QStringLiteral("02-bauble"));
}

const Design& PelmApp::chooseStartDesign(const std::vector<Design>& loaded,
                                         const std::optional<QString>& saved) {
    const auto usable = usableDesigns(loaded);
    std::optional<QString> id;
    if (auto d = startDesign(usable, saved))
        id = d->id;
    else if (auto fallback = fallbackDesign(usable))
        id = fallback->id;
    else if (!usable.empty())
        id = usable.front().id;
    for (const auto& d : loaded) {
        if (id && d.id == *id) return d;
    }
    return loaded.front();
}

bool PelmApp::finishLaunching() {
    assertMainThread();
    const Arguments arguments(Arguments::process());
    // 1. The bundle's fonts, registered while the designs load, and in place before any window is filled.
    auto fonts = std::async(std::launch::async, [] {
        registerSpaceGroteskFont(Bundle::main());
        registerCaveatFont(Bundle::main());
    });
    // The designs' pictures are decoded meanwhile, while this thread makes what needs no design.
    auto loading = std::async(std::launch::async, [] { return Design::loadAll(); });
    refreshPrimaryScreenHeight();
    // 2. The light's window.
    panel_ = std::make_unique<BulbPanel>();
    // What the art asks of the desktop, kept up to date from here on.
    appearance_ = std::make_unique<Appearance>();
    setDesktopLooksDark(appearance_->isDark());
    AppearanceMode::shared().setSystemDark(appearance_->isDark());
    setDesktopReducesMotion(MotionPreference::shared().reducesMotion());

    // 3. Every design; without a usable one the bundle is broken and the program stops.
    Design::List loaded = loading.get();
    fonts.get();
    if (loaded.stop) {
        systemLog(*loaded.stop);
        return false;
    }
    designs_ = std::move(loaded.designs);
    // 4 and 5. The start design, with the user's choices applied.
    shownDesign_ = settings_.configured(chooseStartDesign(designs_, settings_.designID()));
    setCurrentSwingPreset(settings_.swing());

    // 6. The view, with the configured design, as the window's content.
    const ClickMode clickMode =
        settings_.defaults().boolValue(keys::ClickMode) ? ClickMode::on : ClickMode::off;
    auto view = std::make_unique<BulbView>(*shownDesign_, clickMode, BulbPanel::initialSize);
    BulbView& bulbView = *view;
    panel_->setView(std::move(view));
    // 7 and 8. The sound and the pull engine, with the whole loaded list.
    sound_ = std::make_unique<Sound>(settings_);
    windows_ = WindowList::make();
    pull_ = std::make_unique<PullController>(
        PullController::Links{bulbView, *panel_, *appearance_, settings_, *sound_, designs_, *windows_},
        PullServices::desktop(settings_, *windows_));
    bulbView.setInput(pull_.get());

    // 9 and 10. The settings panel's model and its controller, with the tray icon.
    model_ = std::make_unique<SettingsModel>(settings_, designs_);
    model_->setPull(pull_.get());
    settingsController_ = std::make_unique<SettingsController>(*model_);

    // 11 and 12. The browser watch and the update driver.
    BrowserWatch::shared().start();
    Updates::shared().start();

    // 14 and 15. The tray icon follows the light and Coffee mode; a right-click on the light opens the panel.
    settingsController_->setMenuBarLit(bulbView.isLit());
    bulbView.onLitChanged = [this](bool lit) { settingsController_->setMenuBarLit(lit); };
    pull_->onCoffeeChange = [this](bool on) { settingsController_->setMenuBarCoffee(on); };
    pull_->onOpenSettings = [this] { openSettingsNearBulb(); };

    // 16. A fixed look for tests.
    if (const auto value = arguments.valueAfter(u"--appearance")) {
        const bool dark = *value == QStringLiteral("dark");
        AppearanceMode::shared().setFixed(dark);
        bulbView.art().setDark(dark);
    }
    // 17. Onboarding from the start again, and whether this is a test run.
    if (arguments.has(u"--reset-onboarding")) settings_.setActions(std::nullopt);
    testRun_ = isTestRun(arguments.list());
    // 18. The pull shortcut pulls.
    HotKey::shared().onPress = [this] { pull_->pullShortcut(); };
    // Through the model, so that the shortcut row shows the saved shortcut and its warning from the start.
    model_->refreshShortcut();
    // 19. The panel comes back beside the light; a reset of the light's place reads the model again.
    model_->reopenMenu = [this] { openSettingsNearBulb(); };
    pull_->onPositionReset = [this] { model_->reload(); };
    // 20. A first install or an update, told by the build last run.
    checkBuild(arguments);
    // 21. A pull reaches the hints and the tour; the tour's pull step shows its hint; the panel keeps clear
    // of the light's window and the note under it, and the hints of the panel.
    pull_->onPull = [this] { handlePull(); };
    model_->onPullStep = [this] { showTourStep(); };
    settingsController_->lightFrame = [this]() -> std::optional<Rect> { return lightAndNote(); };
    settingsController_->onFrameChange = [this] { keepHintsClear(); };
    pull_->onPlaced = [this] { placeHint(); };
    // 22. The hint and the welcome.
    scheduleHintAndWelcome(arguments);

    // 23 and 24. The light's first state.
    EventLog& log = EventLog::shared();
    log.add(QStringLiteral("system"),
            QStringLiteral("Pelm started; the bulb starts ") + (pull_->wantsLit() ? "lit" : "dark"));
    log.setReason(QStringLiteral("Pelm started"));
    bulbView.setLit(pull_->wantsLit(), 0, 0);
    log.clearReason();

    // 25. The light follows the desktop's mode.
    appearance_->onChange = [this](bool dark) {
        setDesktopLooksDark(dark);
        AppearanceMode::shared().setSystemDark(dark);
        pull_->systemAppearanceChanged(dark);
    };
    // 26. The warm-up, a second later.
    Clock::shared().after(1.0, this, [this] { warmUp(); });

    // 27. Layout, placement and the system's observers.
    pull_->relayout();
    panel_->window().orderFront();
    pull_->start();
    pull_->onWake = [this] { handleWake(); };

    // 28. Screens and work areas.
    screenWatch_ = ScreenWatch::make();
    screenWatch_->onChange = [this] {
        refreshPrimaryScreenHeight();
        pull_->repairDangle(QStringLiteral("screens changed"));
    };
    return true;
}

Rect PelmApp::lightAndNote() const {
    Rect frame = panel_->window().frame();
    if (NotePanel* note = pull_->actions().feedback().notePanel(); note && note->window().isVisible())
        frame = frame.united(note->window().frame());
    return frame;
}

void PelmApp::openSettingsNearBulb() {
    const Rect light = lightAndNote();
    settingsController_->show(
        [this, light](Size size) { return settingsController_->placeBesideLight(size, light); });
}

void PelmApp::warmUp() {
    if (actionsOrDefault(settings_.actions()).contains(Settings::Action::darkLight)) appearance_->warmUp();
    // The pictures of every design at the user's size, so that a switch of design finds them ready.
    (void)ArtPictures::prerender(designs_, settings_.sizePercent());
    sound_->warmUp();
    // Once the panel too has been drawn off screen (half a second from now), what the warm-up freed goes
    // back to the system; the pre-render gives back its own when it is done.
    Clock::shared().after(1.0, this, [] { returnFreedMemory(); });
}

void PelmApp::handleWake() {
    EventLog& log = EventLog::shared();
    log.add(QStringLiteral("system"), QStringLiteral("woke from sleep"));
    log.setReason(QStringLiteral("wake from sleep"));
    pull_->placeNow();
    panel_->window().orderFront();
    pull_->systemAppearanceChanged(appearance_->isDark());
    const auto setAt = log.reasonSetAt();
    if (setAt && setAt->msecsTo(Clock::shared().now()) < 1500 &&
        log.reason() == QStringLiteral("wake from sleep"))
        log.clearReason();
}

}  // namespace pelm
