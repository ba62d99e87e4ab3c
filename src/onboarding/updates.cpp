/*
 * Turns the updater's callbacks into a few published values and passes the user's choices back to
 * it. start() makes the updater, and a check then comes from a timer or from checkNow(). A version
 * found is kept together with its reply, which waits until install() answers it; the later
 * callbacks move the phase on through the download to the restart. Whether the user asked for the
 * check decides if an empty result or an error is shown or stays quiet.
 */
#include "onboarding/updates.h"

#include <QUrl>

#include "onboarding/launch_switches.h"
#include "platform/arguments.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/main_thread.h"
#include "platform/user_defaults.h"
#include "store/event_log.h"
#include "store/keys.h"

namespace pelm {
namespace {

constexpr Seconds kDay = 86400;
constexpr Seconds kFirstCheckDelay = 3;
constexpr Seconds kInstallDelay = 0.8;

void logUpdates(const QString& text) {
    EventLog::shared().add(QStringLiteral("updates"), text);
}

}  // namespace

Updates& Updates::shared() {
    // Made on the first call, but it checks nothing until start() has run.
    static Updates updates(UserDefaults::standard(), Arguments::process(),
                           [](UpdaterDriver& driver, QStringList relaunch) {
                               return Updater::make(Bundle::main(), driver, std::move(relaunch));
                           });
    return updates;
}

Updates::Updates(UserDefaults& defaults, QStringList arguments, UpdaterMaker makeUpdater)
    : defaults_(defaults),
      arguments_(std::move(arguments)),
      makeUpdater_(std::move(makeUpdater)),
      autoChecksOff_(defaults.boolValue(keys::UpdatesAutoChecksOff)) {}

Updates::~Updates() = default;

bool Updates::showsCard() const {
    const Phase::Kind kind = phase_().kind;
    // A running download or restart shows the card even if the user has closed it.
    return (available_() && !cardHidden_()) || kind == Phase::Kind::downloading ||
           kind == Phase::Kind::restarting;
}

QString Updates::versionText(const Bundle& bundle) {
    auto text = [&](const char* key) {
        auto value = bundle.info(QString::fromLatin1(key));
        return value && value->text() ? *value->text() : QStringLiteral("?");
    };
    return QStringLiteral("%1 (%2)").arg(text("CFBundleShortVersionString"), text("CFBundleVersion"));
}

QString Updates::versionText() {
    return versionText(Bundle::main());
}

void Updates::start() {
    assertMainThread();
    if (updater_) return;
    // Only a feed on this computer may stand in for the bundle's own, and only with the signature.
    if (auto value = Arguments(arguments_).valueAfter(u"--update-feed")) {
        const QUrl url(*value, QUrl::StrictMode);
        if (url.isValid() && (url.host() == u"127.0.0.1" || url.host() == u"localhost"))
            testFeed_ = url.toString(QUrl::FullyEncoded);
    }
    auto updater = makeUpdater_(*this, argumentsWithoutTests(arguments_));
    updater->setAutomaticChecks(!autoChecksOff_());
    updater->setCheckInterval(kDay);
    if (auto problem = updater->start()) {
        logUpdates(Updater::name() + QStringLiteral(" did not start: ") + *problem);
        return;
    }
    // Kept only after a good start, so a set pointer means a running updater. After a failure the
    // local one is destroyed, checks do nothing, and another start() may try again.
    updater_ = std::move(updater);
    updatesItself_.set(true);
    // With automatic checks off, a test feed still gets its first check.
    if (autoChecksOff_() && !testFeed_) return;
    Clock::shared().after(kFirstCheckDelay, this, [this] {
        if (updater_) updater_->checkInBackground();
    });
}

void Updates::checkNow() {
    // A version already found needs no new check; asking again just brings its card back.
    if (available_()) {
        cardHidden_.set(false);
        return;
    }
    if (!updater_ || !updater_->canCheckForUpdates()) return;
    // Set before the check begins, because the callbacks read this flag and clear it.
    userAsked_ = true;
    phase_.set(Phase::Kind::checking);
    updater_->checkForUpdates();
}

void Updates::setAutoChecksOff(bool off) {
    autoChecksOff_.set(off);
    defaults_.set(keys::UpdatesAutoChecksOff, Value(off));
    if (updater_) updater_->setAutomaticChecks(!off);
}

void Updates::hideCard() {
    cardHidden_.set(true);
    // Milliseconds become seconds, plus a day: 1700000000000 gives 1700086400. Being saved, the
    // hiding outlasts a restart.
    const double until = static_cast<double>(Clock::shared().now().toMSecsSinceEpoch()) / 1000.0 + kDay;
    defaults_.set(keys::UpdateCardHiddenUntil, Value(Date{until}));
}

void Updates::install() {
    if (!foundReply_) return;
    // Emptied before the call, so one reply is answered once and a second click finds nothing. The
    // phase is also set first, so that a callback arriving during the reply has the last word.
    auto reply = std::exchange(foundReply_, nullptr);
    phase_.set(Phase::Kind::downloading);
    reply(UpdateChoice::install);
}

// ---- The updater's questions and reports ----

std::optional<QString> Updates::feedAddress() {
    return testFeed_;
}

bool Updates::shouldPromptForPermission() {
    // The saved switch already holds the answer, which permissionRequest() gives if it is asked
    // all the same.
    return false;
}

void Updates::permissionRequest(std::function<void(bool automaticChecks)> reply) {
    reply(!autoChecksOff_());
}

void Updates::userCheckStarted(std::function<void()>) {
    phase_.set(Phase::Kind::checking);
}

void Updates::updateFound(const UpdateItem& item, std::function<void(UpdateChoice)> reply) {
    foundReply_ = std::move(reply);
    available_.set(item.displayVersion);
    phase_.set(Phase::Kind::idle);
    // A check that the user started always shows the card.
    auto until = defaults_.value(keys::UpdateCardHiddenUntil);
    auto date = until ? until->date() : std::nullopt;
    // Closed on Monday at noon, the card stays hidden for a background find at six that evening
    // and shows for one on Tuesday at one. With no saved date it shows.
    cardHidden_.set(!userAsked_ && date && *date > Clock::shared().now());
    userAsked_ = false;
    logUpdates(QStringLiteral("update %1 available").arg(item.displayVersion));
}

void Updates::noUpdateFound(const QString&, std::function<void()> acknowledge) {
    // Only a user who asked is told that nothing was found; a background check goes back to idle.
    phase_.set(userAsked_ ? Phase::Kind::upToDate : Phase::Kind::idle);
    userAsked_ = false;
    acknowledge();
}

void Updates::updaterError(const QString& description, std::function<void()> acknowledge) {
    logUpdates(QStringLiteral("update error: ") + description);
    const Phase::Kind kind = phase_().kind;
    // Worked out before the phase and the flag change, since it depends on both. An error in a
    // background check that nobody waits for is logged and shows no message.
    const bool waited = userAsked_ || kind == Phase::Kind::downloading || kind == Phase::Kind::restarting;
    phase_.set(waited ? Phase::failed(QString::fromLatin1(failureMessage)) : Phase(Phase::Kind::idle));
    userAsked_ = false;
    acknowledge();
}

void Updates::downloadStarted(std::function<void()>) {
    phase_.set(Phase::Kind::downloading);
}

void Updates::readyToInstall(std::function<void(UpdateChoice)> reply) {
    phase_.set(Phase::Kind::restarting);
    logUpdates(QStringLiteral("installing %1 and restarting")
                   .arg(available_().value_or(QStringLiteral("the update"))));
    // The user already chose to install; the short pause lets the card say so.
    Clock::shared().after(kInstallDelay, nullptr,
                          [reply = std::move(reply)] { reply(UpdateChoice::install); });
}

void Updates::installing() {
    phase_.set(Phase::Kind::restarting);
}

void Updates::installed(std::function<void()> acknowledge) {
    acknowledge();
}

void Updates::showUpdateInFocus() {
    cardHidden_.set(false);
}

void Updates::dismissInstallation() {
    const Phase::Kind kind = phase_().kind;
    // A restart under way or an unanswered find keeps its state, or the card would lose the
    // version it offers.
    if (kind == Phase::Kind::restarting || foundReply_) return;
    available_.set(std::nullopt);
    // A failure or an up-to-date result stays for the user to read, while a check or download that
    // was dismissed falls back to idle.
    if (kind != Phase::Kind::failed && kind != Phase::Kind::upToDate) phase_.set(Phase::Kind::idle);
}

}  // namespace pelm
