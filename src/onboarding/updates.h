#pragma once

// The update driver: the program's side of the updater. It keeps the small state that the update card
// and the Help page's updates row show, answers the updater's questions, and logs every notable step
// under "updates". It has no window of its own.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/updater.h"
#include "ui/observable.h"

namespace pelm {

class Bundle;
class UserDefaults;

class Updates final : public QObject, private UpdaterDriver {
  public:
    // Where the current check or install stands.
    struct Phase {
        enum class Kind { failed, idle, checking, upToDate, downloading, restarting };
        Phase(Kind phaseKind = Kind::idle) : kind(phaseKind) {}
        static Phase failed(QString text) {
            Phase phase(Kind::failed);
            phase.message = std::move(text);
            return phase;
        }

        Kind kind;
        QString message;  // for failed
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // The message of a failure that the user waits for.
    static constexpr const char* failureMessage = "Couldn't update right now. Please try again later.";

    using UpdaterMaker = std::function<std::unique_ptr<Updater>(UpdaterDriver& driver, QStringList relaunch)>;

    // The one driver: the real updater of the main bundle, the standard user defaults, the process's
    // arguments.
    static Updates& shared();
    Updates(UserDefaults& defaults, QStringList arguments, UpdaterMaker makeUpdater);
    ~Updates() override;

    // Published, for the update card, the panel's size and the Help page's updates row to watch.
    const Published<std::optional<QString>>& available() const { return available_; }
    const Published<bool>& cardHidden() const { return cardHidden_; }
    const Published<Phase>& phase() const { return phase_; }
    const Published<bool>& autoChecksOff() const { return autoChecksOff_; }
    // Whether this build updates itself: its updater started, with a feed and a key to check it with.
    const Published<bool>& updatesItself() const { return updatesItself_; }
    // Whether the update card takes room in the panel.
    bool showsCard() const;
    // A found update waits for the install answer.
    bool awaitsAnswer() const { return static_cast<bool>(foundReply_); }
    const std::optional<QString>& testFeed() const { return testFeed_; }
    bool started() const { return updater_ != nullptr; }

    // The program's own version: short version and build number, "?" for either that is missing.
    static QString versionText(const Bundle& bundle);
    static QString versionText();

    // Once at launch: makes and starts the updater.
    void start();
    // The Help page's check button.
    void checkNow();
    // The Help page's switch.
    void setAutoChecksOff(bool off);
    // The update card's close button: hidden for a day.
    void hideCard();
    // The update card's install button, and the install test notification.
    void install();

  private:
    // The updater's questions and reports.
    std::optional<QString> feedAddress() override;
    bool shouldPromptForPermission() override;
    void permissionRequest(std::function<void(bool automaticChecks)> reply) override;
    void userCheckStarted(std::function<void()> cancel) override;
    void updateFound(const UpdateItem& item, std::function<void(UpdateChoice)> reply) override;
    void noUpdateFound(const QString& reason, std::function<void()> acknowledge) override;
    void updaterError(const QString& description, std::function<void()> acknowledge) override;
    void downloadStarted(std::function<void()> cancel) override;
    void expectedLength(qint64) override {}
    void dataReceived(qint64) override {}
    void extractionStarted() override {}
    void extractionProgress(double) override {}
    void readyToInstall(std::function<void(UpdateChoice)> reply) override;
    void installing() override;
    void installed(std::function<void()> acknowledge) override;
    void showUpdateInFocus() override;
    void dismissInstallation() override;

    UserDefaults& defaults_;
    QStringList arguments_;
    UpdaterMaker makeUpdater_;

    Published<std::optional<QString>> available_;
    Published<bool> cardHidden_{false};
    Published<Phase> phase_;
    Published<bool> autoChecksOff_;
    Published<bool> updatesItself_{false};
    std::unique_ptr<Updater> updater_;
    std::function<void(UpdateChoice)> foundReply_;
    bool userAsked_ = false;
    std::optional<QString> testFeed_;
};

}  // namespace pelm
