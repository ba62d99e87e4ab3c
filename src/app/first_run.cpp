/*
 * Works out from the saved build number whether a launch is a first install or an update, then
 * carries the user through the hint, the welcome and on to the guide. The static functions decide
 * from their arguments alone, while the members around them read the settings and act on the
 * result. checkBuild has to run before the welcome is answered, because it sets tourPending_,
 * which welcomeFinished reads together with the saved GuideShown flag. The hint may be absent or
 * already dismissed at any step, so the code that uses it checks first.
 */
#include <QPointer>
#include <algorithm>

#include "app/pelm_app.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/hint_panel.h"
#include "light/pull_controller.h"
#include "onboarding/whats_new.h"
#include "platform/arguments.h"
#include "platform/clock.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/settings_panel.h"
#include "store/event_log.h"
#include "store/keys.h"

namespace pelm {

PelmApp::BuildCheck PelmApp::buildCheck(bool guideShown, std::optional<std::int64_t> lastRun,
                                        std::int64_t current, bool fakeFirstInstall) {
    BuildCheck check;
    // A saved build without a shown guide is neither case: with lastRun 5 and current 7,
    // firstInstall stays false and updatedFrom stays empty.
    check.firstInstall = (!guideShown && !lastRun) || fakeFirstInstall;
    // Before the first welcome answer no build counts as run: there is nothing new to point at yet.
    const std::int64_t last = guideShown ? lastRun.value_or(0) : 0;
    // With the guide shown but no build saved, last is 0, so build 7 reports an update from 0.
    if (last < current && guideShown && !check.firstInstall) check.updatedFrom = last;
    // Running build 7 after build 9 keeps 9, so a later return to 9 does not count as an update.
    check.lastRunBuild = std::max<std::int64_t>(lastRun.value_or(0), current);
    return check;
}

void PelmApp::checkBuild(const Arguments& arguments) {
    UserDefaults& defaults = settings_.defaults();
    const std::int64_t current = WhatsNew::currentBuild();
    const BuildCheck check = buildCheck(defaults.boolValue(keys::GuideShown), settings_.lastRunBuild(),
                                        current, arguments.has(u"--fake-first-install"));

    // Tests whether a build is present, not its value: an update from build 0 enters here too.
    if (const auto last = check.updatedFrom) {
        model_->setWhatsNewItems(WhatsNew::itemsBetween(*last, current));
        EventLog::shared().add(
            QStringLiteral("system"),
            QStringLiteral("updated from build %1 to %2: New update note").arg(*last).arg(current));
        QStringList unseen = settings_.whatsNewUnseen();
        std::sort(unseen.begin(), unseen.end());
        for (QString& id : unseen) id = QLatin1Char('"') + id + QLatin1Char('"');
        printLine(QStringLiteral("Pelmlight: updated from build %1 to %2; arrows at [%3]")
                      .arg(*last)
                      .arg(current)
                      .arg(unseen.join(QStringLiteral(", "))));
        showUpdateNoteSoon();
    }
    // Stored after the check has read the old value; the next launch of the same build then finds
    // nothing newer.
    defaults.set(keys::LastRunBuild, Value(check.lastRunBuild));
    if (check.firstInstall) {
        defaults.set(keys::TourDone, Value(false));
        // Lets welcomeFinished open the guide even if GuideShown is already true, as it can be
        // with a faked first install.
        tourPending_ = true;
    }
}

void PelmApp::scheduleHintAndWelcome(const Arguments& arguments) {
    // A test run without --hint leaves hint_ null.
    if (!testRun_ || arguments.has(u"--hint")) hint_ = std::make_unique<HintPanel>();
    if (!testRun_ || arguments.has(u"--reset-onboarding") || arguments.has(u"--welcome")) {
        // The answer brings the hint; until then the light's placements keep it beside the handle.
        Clock::shared().after(0.6, this, [this] { showWelcome(); });
    } else if (hint_) {
        placeHint();
        hint_->show(0.6);
    }
}

bool PelmApp::isSimpleActionSet(const Settings::Actions& actions,
                                const std::vector<Settings::Action>& listed) {
    return std::none_of(listed.begin(), listed.end(),
                        [&](Settings::Action a) { return actions.contains(a); });
}

PelmApp::WelcomeStart PelmApp::welcomeStart(const std::optional<Settings::Actions>& saved) {
    using Action = Settings::Action;
    if (!saved) return {};
    // No welcome card stands for these two actions, so a set such as music with website opens with
    // no current card, and dismissing keeps it as saved.
    if (!isSimpleActionSet(*saved, {Action::website, Action::openItem}))
        return {std::nullopt, WelcomeController::Dismissal::keepsSaved};
    // The first match wins: music with coffee gives music, and a saved empty set gives fidget.
    const WelcomeChoice current = saved->contains(Action::darkLight) ? WelcomeChoice::darkLight
                                  : saved->contains(Action::music)   ? WelcomeChoice::music
                                  : saved->contains(Action::coffee)  ? WelcomeChoice::coffee
                                                                     : WelcomeChoice::fidget;
    return {current, WelcomeController::Dismissal::reportsCurrent};
}

Settings::Actions PelmApp::actionsFor(WelcomeChoice choice) {
    switch (choice) {
        case WelcomeChoice::darkLight:
            return {Settings::Action::darkLight};
        case WelcomeChoice::music:
            return {Settings::Action::music};
        case WelcomeChoice::fidget:
            return {};
        case WelcomeChoice::coffee:
            return {Settings::Action::coffee};
    }
    return {};
}

QString PelmApp::welcomeAnswerText(std::optional<WelcomeChoice> choice) {
    return choice ? welcomeChoiceTitle(*choice) : QStringLiteral("to keep the saved pull action");
}

void PelmApp::showWelcome() {
    welcome_ = std::make_unique<WelcomeController>();
    const WelcomeStart start = welcomeStart(settings_.actions());
    // The window is deleted later than its answer, so its callbacks hold a guarded pointer that
    // turns null once this object is gone.
    QPointer<PelmApp> self(this);
    welcome_->show(
        start.current,
        [self] {
            if (self) self->welcomeShowGuide();
        },
        start.dismissal,
        [self](std::optional<WelcomeChoice> choice) {
            if (self) self->welcomeFinished(choice);
        });
}

void PelmApp::welcomeShowGuide() {
    model_->selectTab(MenuTab::guide);
    openSettingsNearBulb();
}

void PelmApp::welcomeFinished(std::optional<WelcomeChoice> choice) {
    // Without a choice the saved pull actions stay untouched.
    if (choice) pull_->setPullActions(actionsFor(*choice));
    // The answer comes from inside the window's own click: it goes once that has run.
    if (welcome_) welcome_.release()->deleteLater();
    // Placed before it is shown, so that it appears at the handle's present position.
    placeHint();
    if (hint_) hint_->show(0.6);
    printLine(QStringLiteral("Pelmlight welcome: chose ") + welcomeAnswerText(choice));

    UserDefaults& defaults = settings_.defaults();
    if (defaults.boolValue(keys::GuideShown) && !tourPending_) return;
    defaults.set(keys::GuideShown, Value(true));
    Clock::shared().after(0.4, this, [this] { openGuideAfterWelcome(); });
}

void PelmApp::placeHint() {
    if (!hint_ || hint_->dismissed()) return;
    hint_->place(pull_->handleScreenPoint());
    hint_->setSubline(panel_->view().isLit() ? std::nullopt
                                             : std::optional(QStringLiteral("Pull to turn the light on")));
    // The hint has just moved, so whether the settings panel covers it must be worked out again.
    keepHintsClear();
}

void PelmApp::keepHintsClear() {
    const bool open = settingsController_->isShown();
    const Rect settings = open ? settingsController_->panel().frame() : Rect{};
    for (HintPanel* hint : {hint_.get(), tourHint_.get()}) {
        // With the panel closed this passes false, which uncovers both hints.
        if (hint) hint->setCovered(open && settings.intersects(hint->window().frame()));
    }
}

void PelmApp::dismissHints() {
    if (hint_) hint_->dismiss();
}

}  // namespace pelm
