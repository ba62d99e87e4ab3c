#pragma once

// The updater over the network: the feed and the archive come over https (or plain http from this
// computer, for a test feed), within bounds of size and time; downloading, unpacking and the swap run off
// the main thread, and nothing is unpacked before the archive matches its signed length and hash.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <memory>
#include <variant>

#include "platform/bundle.h"
#include "platform/serial_queue.h"
#include "platform/updater.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace pelm {

namespace linux_desktop {
class UpdateStaging;
}

struct UpdaterLimits {
    qint64 feedBytes = qint64(64) * 1024;
    Seconds feedTime = 30;
    qint64 archiveBytes = qint64(512) << 20;
    Seconds archiveTime = 30 * 60;
    // A server that sends nothing for this long has stalled.
    Seconds stall = 15;
    qint64 unpackedBytes = qint64(1) << 30;
    int entries = 20000;
};
struct UpdaterOptions {
    UpdaterLimits limits;
    // Trusted besides the system's certificates: a test's own server.
    QList<QSslCertificate> trustedCertificates;
    // Starts the installed bundle's executable in this process's place; the application's by default.
    std::function<void(const QString& executable, const QStringList& arguments)> relaunch;
};

class NetworkUpdater final : public QObject, public Updater {
    Q_OBJECT
  public:
    NetworkUpdater(const Bundle& bundle, UpdaterDriver& driver, QStringList relaunchArguments,
                   UpdaterOptions options = {});
    ~NetworkUpdater() override;

    void setAutomaticChecks(bool on) override;
    void setCheckInterval(Seconds interval) override;
    std::optional<QString> start() override;
    bool canCheckForUpdates() const override;
    void checkForUpdates() override;
    void checkInBackground() override;

  private:
    enum class Stage { stopped, idle, checking, found, downloading, unpacking, ready, installing };
    struct Download;

    std::variant<QUrl, QString> feedURL() const;
    void armSchedule();
    void check();
    void feedArrived(std::optional<QString> error, const QByteArray& feed);
    void offer(const UpdateItem& item);
    void download();
    void downloadEnded(std::optional<QString> error);
    void unpacked(std::optional<QString> error);
    void install();
    void fail(const QString& description);
    void cancel();
    // Drops the update in hand and whatever runs for it; the driver hears of it unless `dismiss` is off.
    void endUpdate(bool dismiss = true);

    using DataHandler = std::function<void(const QByteArray&)>;
    using EndHandler = std::function<void(std::optional<QString>)>;
    // Fails with `tooLong` once more than `longest` bytes came.
    void fetch(const QUrl& url, qint64 longest, const QString& tooLong, Seconds time, DataHandler onData,
               EndHandler onEnd);
    bool takeData(QNetworkReply* reply);
    void abortFetch(const QString& reason);
    void fetchFinished(QNetworkReply* reply);
    // Ends a fetch without a word to anyone.
    void dropFetch();

    Bundle bundle_;
    UpdaterDriver& driver_;
    QStringList relaunchArguments_;
    UpdaterOptions options_;
    QByteArray publicKey_;
    std::int64_t build_ = 0;

    Stage stage_ = Stage::stopped;
    bool automaticChecks_ = true;
    Seconds checkInterval_ = 86400;
    RepeatingTimer schedule_;
    // Counts every change of the update in hand, so that a late reply can tell it is stale.
    std::uint64_t generation_ = 0;
    std::optional<UpdateItem> found_;
    bool testFeed_ = false;
    bool cancelled_ = false;

    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
    qint64 received_ = 0;
    qint64 longest_ = 0;
    QString tooLong_;
    DataHandler onData_;
    EndHandler onEnd_;
    std::optional<QString> abortReason_;
    WorkItem stall_;
    WorkItem deadline_;

    std::shared_ptr<Download> download_;
    // Last, so that it is drained first: its tasks hold only the download, never the updater.
    SerialQueue worker_{"updates"};
};

}  // namespace pelm
