#pragma once

// The application delegate: makes every long-lived object of the program at launch, in one fixed order,
// hands them to each other and wires their callbacks.

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "designs/design.h"
#include "settings_panel/welcome_controller.h"
#include "store/settings.h"

namespace pelm {

class Appearance;
class BulbPanel;
class BulbView;
class HintPanel;
class PullController;
class ScreenWatch;
class SettingsController;
class SettingsModel;
class Sound;
class UserDefaults;
class WindowList;

class PelmApp : public QObject {
    Q_OBJECT
  public:
    explicit PelmApp(UserDefaults& defaults);
    ~PelmApp() override;

    // A launch with any argument of two hyphens, except the few that only shape onboarding and logging.
    static bool isTestRun(const QStringList& arguments);

    // The launch sequence, on the main thread once the event loop runs. False when the bundle has no
    // usable design: the program then stops with its message.
    bool finishLaunching();

    // The designs that may be shown: available and live, in loading order.
    static std::vector<Design> usableDesigns(const std::vector<Design>& designs);
    // The saved design among them, if it is one of them.
    static std::optional<Design> startDesign(const std::vector<Design>& designs,
                                             const std::optional<QString>& saved);
    // The design shown when the saved one is not usable.
    static std::optional<Design> fallbackDesign(const std::vector<Design>& designs);
    // The saved design, else the fallback, else the first usable design, else the first loaded one.
    static const Design& chooseStartDesign(const std::vector<Design>& loaded,
                                           const std::optional<QString>& saved);

    Settings& settings() { return settings_; }
    const std::vector<Design>& designs() const { return designs_; }
    // The design the light shows, with the user's choices applied.
    const Design& shownDesign() const { return *shownDesign_; }
    // The light: null until the launch made it.
    PullController* pull() const { return pull_.get(); }
    BulbPanel* panel() const { return panel_.get(); }
    SettingsModel* settingsModel() const { return model_.get(); }
    SettingsController* settingsController() const { return settingsController_.get(); }

    // Opens the settings beside the light, as a right-click on it does.
    void openSettingsNearBulb();
    // The light follows the desktop's mode after the computer wakes; a test may pretend it woke.
    void handleWake();

    // What the build last run says of this launch.
    struct BuildCheck {
        bool firstInstall = false;
        // The build updated from, when this launch follows an update.
        std::optional<std::int64_t> updatedFrom;
        // What "LastRunBuild" holds from now on: it never goes down.
        std::int64_t lastRunBuild = 0;
    };
    static BuildCheck buildCheck(bool guideShown, std::optional<std::int64_t> lastRun, std::int64_t current,
                                 bool fakeFirstInstall);

    // True when the set holds none of the listed actions.
    static bool isSimpleActionSet(const Settings::Actions& actions,
                                  const std::vector<Settings::Action>& listed);
    // What the welcome opens with for the saved pull actions (none saved: nothing).
    struct WelcomeStart {
        std::optional<WelcomeChoice> current;
        WelcomeController::Dismissal dismissal = WelcomeController::Dismissal::reportsCurrent;
    };
    static WelcomeStart welcomeStart(const std::optional<Settings::Actions>& saved);
    // The pull actions a card of the welcome stands for.
    static Settings::Actions actionsFor(WelcomeChoice choice);
    // The answer as printed after "Pelmlight welcome: chose ".
    static QString welcomeAnswerText(std::optional<WelcomeChoice> choice);

    // The welcome window, asking what the pulls are for.
    void showWelcome();
    // The welcome's "How to use": the settings at the guide, beside the light.
    void welcomeShowGuide();
    // The welcome's one answer.
    void welcomeFinished(std::optional<WelcomeChoice> choice);
    // The guide, a moment after the first answer.
    void openGuideAfterWelcome();
    // Puts the hint beside the light's handle, after every placement of the light.
    void placeHint();
    // A counted pull takes the hint away for good.
    void dismissHints();
    // The hints step out of sight while the settings panel lies over them, and come back when it goes.
    void keepHintsClear();

    WelcomeController* welcome() const { return welcome_.get(); }
    HintPanel* hint() const { return hint_.get(); }

  private:
    // The light's window, with the note under it while one shows: the panel opens beside both, so that
    // the note stays readable.
    Rect lightAndNote() const;
    // Tells a first install from an update by the build last run, and notes an update.
    void checkBuild(const class Arguments& arguments);
    // The hint and the welcome, shortly after launch.
    void scheduleHintAndWelcome(const class Arguments& arguments);
    // The update note under the tray icon, a moment after a launch that follows an update.
    void showUpdateNoteSoon();
    // Asks the light's caches and services for what its first pulls need, a second after launch.
    void warmUp();
    // Every counted pull: the hints go, and the tour hears of it.
    void handlePull();
    // The tour reached its pull step: the panel steps aside and a hint shows at the light.
    void showTourStep();
    // Ten seconds after the tour hint numbered `count` showed.
    void tourHintTimeout(int count);
    // The tour's hint fades out and goes.
    void dropTourHint();

    Settings settings_;
    bool testRun_ = false;
    bool tourPending_ = false;
    std::vector<Design> designs_;
    std::optional<Design> shownDesign_;
    std::unique_ptr<BulbPanel> panel_;
    std::unique_ptr<Appearance> appearance_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<WindowList> windows_;
    std::unique_ptr<ScreenWatch> screenWatch_;
    std::unique_ptr<PullController> pull_;
    std::unique_ptr<SettingsModel> model_;
    std::unique_ptr<SettingsController> settingsController_;
    std::unique_ptr<HintPanel> hint_;
    std::unique_ptr<WelcomeController> welcome_;
    std::unique_ptr<HintPanel> tourHint_;
    // Counts the tour hints shown, so that the timeout of an older one knows it is stale.
    int tourPullStepCount_ = 0;
};

}  // namespace pelm
