#pragma once

// Software updates. A small signed feed names the newest build and its archive; the updater reads it,
// downloads the archive, checks it against the signed length and hash, unpacks it beside the bundle,
// puts it in place of the old bundle in one step and starts it. Whatever the user sees is its driver's:
// the updater tells the driver every step and waits for its answers.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/clock.h"

namespace pelm {

class Bundle;

// An update that a feed offers, every field covered by the feed's signature.
struct UpdateItem {
    std::int64_t build = 0;
    QString displayVersion;
    QUrl archive;
    qint64 length = 0;
    QByteArray sha256;  // 32 bytes
};

enum class UpdateChoice { install, later };

// What the updater asks of its driver and tells it; all of it on the main thread. A reply or an
// acknowledgement may be called later, or dropped; a reply that came too late does nothing.
class UpdaterDriver {
  public:
    virtual ~UpdaterDriver() = default;

    // Asked before every check: a feed address to use instead of the bundle's own, or nothing.
    virtual std::optional<QString> feedAddress() = 0;
    // Asked at start: whether the user should be asked before the first automatic check.
    virtual bool shouldPromptForPermission() = 0;
    // The answer says whether automatic checks stay on.
    virtual void permissionRequest(std::function<void(bool automaticChecks)> reply) = 0;

    virtual void userCheckStarted(std::function<void()> cancel) = 0;
    virtual void updateFound(const UpdateItem& item, std::function<void(UpdateChoice)> reply) = 0;
    virtual void noUpdateFound(const QString& reason, std::function<void()> acknowledge) = 0;
    virtual void updaterError(const QString& description, std::function<void()> acknowledge) = 0;

    virtual void downloadStarted(std::function<void()> cancel) = 0;
    virtual void expectedLength(qint64 bytes) = 0;
    virtual void dataReceived(qint64 bytes) = 0;
    virtual void extractionStarted() = 0;
    virtual void extractionProgress(double fraction) = 0;
    virtual void readyToInstall(std::function<void(UpdateChoice)> reply) = 0;
    virtual void installing() = 0;
    // The new bundle is in place; the acknowledgement lets the program restart into it.
    virtual void installed(std::function<void()> acknowledge) = 0;

    // A check the user asked for while an update waits for its answer: show that update again.
    virtual void showUpdateInFocus() = 0;
    // The update in hand is gone: declined, failed, or there was none.
    virtual void dismissInstallation() = 0;
};

class Updater {
  public:
    // The name that messages about the updater itself use.
    static QString name();

    // The updater of `bundle`. After an install the new bundle's executable starts with
    // `relaunchArguments` (the program's path not among them) in place of this process.
    static std::unique_ptr<Updater> make(const Bundle& bundle, UpdaterDriver& driver,
                                         QStringList relaunchArguments);

    virtual ~Updater() = default;

    // Scheduled checks, every check interval while the updater runs.
    virtual void setAutomaticChecks(bool on) = 0;
    virtual void setCheckInterval(Seconds interval) = 0;
    // Nothing on success; else why it cannot run (no feed, no key, no build number).
    virtual std::optional<QString> start() = 0;

    // False before start and while a check, download or install runs.
    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;
    virtual void checkInBackground() = 0;
};

}  // namespace pelm
