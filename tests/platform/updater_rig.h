#pragma once

// The real updater on a bundle of its own in a temporary folder, against a loopback server, with a driver
// that writes down what it hears and answers as told.

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "loopback_server.h"
#include "platform/clock.h"
#include "platform/network_updater.h"
#include "update_fixture.h"

struct RecordingDriver : pelm::UpdaterDriver {
    QStringList steps;
    std::optional<QString> feed;
    bool installWhenFound = true;
    std::function<void(pelm::UpdateChoice)> foundReply;
    std::optional<QString> lastError;

    std::optional<QString> feedAddress() override { return feed; }
    bool shouldPromptForPermission() override { return false; }
    void permissionRequest(std::function<void(bool)> reply) override { reply(true); }
    void userCheckStarted(std::function<void()>) override { steps << "user check"; }
    void updateFound(const pelm::UpdateItem& item, std::function<void(pelm::UpdateChoice)> reply) override;
    void noUpdateFound(const QString&, std::function<void()> acknowledge) override {
        steps << "none";
        acknowledge();
    }
    void updaterError(const QString& description, std::function<void()> acknowledge) override {
        steps << "error";
        lastError = description;
        acknowledge();
    }
    void downloadStarted(std::function<void()>) override { steps << "download"; }
    void expectedLength(qint64) override {}
    void dataReceived(qint64) override {}
    void extractionStarted() override { steps << "unpack"; }
    void extractionProgress(double) override {}
    void readyToInstall(std::function<void(pelm::UpdateChoice)> reply) override {
        steps << "ready";
        reply(pelm::UpdateChoice::install);
    }
    void installing() override { steps << "installing"; }
    void installed(std::function<void()> acknowledge) override {
        steps << "installed";
        acknowledge();
    }
    void showUpdateInFocus() override { steps << "focus"; }
    void dismissInstallation() override { steps << "dismiss"; }
};

class UpdaterRig {
  public:
    static constexpr std::int64_t kInstalledBuild = 21;

    // `bundleFolder` empty: a bundle of build 21 in a temporary folder of its own.
    explicit UpdaterRig(std::optional<TlsIdentity> tls = std::nullopt, QString bundleFolder = {});

    QString bundleFolder() const { return bundleFolder_; }
    QString parentFolder() const;
    pelm::Bundle bundle() const { return pelm::Bundle(bundleFolder_); }

    // Serves a feed for `archive` as build `build`, signed with the rig's key.
    void offer(const QByteArray& archive, std::int64_t build, LoopbackServer::Answer archiveAnswer = {});
    // The archive of a good bundle of `build`.
    QByteArray bundleArchive(std::int64_t build, int files = 3, int fileBytes = 100);

    // Makes the updater and starts it; the problem when it does not start.
    std::optional<QString> start(pelm::UpdaterOptions options = {});
    pelm::NetworkUpdater& updater() { return *updater_; }

    // Runs the event loop until the driver has heard `step` (or the time is up).
    bool waitForStep(const QString& step, int milliseconds = 20000);
    // Whatever the updater left beside the bundle.
    QStringList leftBeside() const;

    QTemporaryDir dir;
    UpdateKeys keys = UpdateKeys::make();
    LoopbackServer server;
    RecordingDriver driver;
    std::optional<std::pair<QString, QStringList>> relaunched;

  private:
    QString bundleFolder_;
    std::unique_ptr<pelm::NetworkUpdater> updater_;
};

// Runs the event loop until `done` holds; false when the time ran out.
bool spinUntil(const std::function<bool()>& done, int milliseconds = 20000);
