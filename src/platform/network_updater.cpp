/*
 * Takes an update from signed feed to installed bundle: it reads the feed, offers a newer build to
 * the driver, downloads the archive into a staging folder, checks and unpacks it, and swaps it in.
 * Stage and driver calls belong to the main thread, while one serial worker does the file work in
 * queued order and posts its results back. Those results carry the generation they were made under
 * and are dropped once it has moved on. Feed and archive share fetch(), which runs one request at
 * a time and whose end handler leads to the next step. start() must succeed before a check, as it
 * makes the network manager and reads the key.
 */
#include "platform/network_updater.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <cerrno>
#include <cstring>

#include "platform/application.h"
#include "platform/arguments.h"
#include "platform/linux/update_staging.h"
#include "platform/main_thread.h"
#include "platform/system_log.h"
#include "platform/update_archive.h"
#include "platform/update_feed.h"

namespace pelm {

using linux_desktop::UpdateStaging;

namespace {

bool isLoopback(const QUrl& url) {
    return url.host() == u"127.0.0.1" || url.host() == u"localhost";
}

bool isWebScheme(const QUrl& url) {
    return url.scheme() == u"https" || url.scheme() == u"http";
}

// A missing key and a value that is no text both give an empty string, which the callers take as
// missing.
QString infoText(const Bundle& bundle, const char* key) {
    auto value = bundle.info(QString::fromLatin1(key));
    return value && value->text() ? *value->text() : QString();
}

// Gives nothing for a number below 1 as well. finish() compares the result with the feed's build,
// and nothing never equals a number, so a bundle without a usable number is refused there.
std::optional<std::int64_t> buildOf(const Bundle& bundle) {
    auto build = parseCount(infoText(bundle, "CFBundleVersion"));
    if (!build || *build < 1) return std::nullopt;
    return build;
}

void defaultRelaunch(const QString& executable, const QStringList& arguments) {
    if (auto* application = Application::instance()) {
        application->relaunch(executable, arguments);
    } else {
        systemLog(QStringLiteral("Pelmlight: the update is installed; start the program again to use it"));
    }
}

}  // namespace

// The file being downloaded and its hash so far; once made, used on the worker only.
struct NetworkUpdater::Download {
    // Null until the worker has made the folder, and still null if that failed.
    std::unique_ptr<UpdateStaging> staging;
    UpdateItem item;
    int file = -1;
    crypto_hash_sha256_state hash{};
    // The first failed write; once it is set, later chunks are skipped and finish() returns it.
    std::optional<QString> failure;

    // Closes the file of a download given up half way; after finish() the descriptor is -1 and
    // nothing is left to close.
    ~Download() {
        if (file >= 0) ::close(file);
    }

    void write(const QByteArray& chunk) {
        if (failure) return;
        crypto_hash_sha256_update(&hash, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                  static_cast<unsigned long long>(chunk.size()));
        const char* data = chunk.constData();
        qsizetype left = chunk.size();
        // A write may take less than it was given: of 16384 bytes it may keep 10000, and the next
        // round starts at the remaining 6384. An interrupted call is simply repeated.
        while (left > 0) {
            const ssize_t written = ::write(file, data, static_cast<size_t>(left));
            if (written < 0 && errno == EINTR) continue;
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            if (written <= 0) {
                failure = QStringLiteral("cannot keep the download: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC)));
                return;
            }
            data += written;
            left -= written;
        }
    }

    // Checks the whole download against the signed hash, then unpacks it and checks the new bundle.
    std::optional<QString> finish(const Bundle& installed, const UpdaterLimits& limits,
                                  const std::function<void(double)>& progress) {
        // A write may have failed so late that the main thread had not heard of it when the
        // download ended.
        if (failure) return failure;
        if (::fsync(file) != 0 || ::close(file) != 0) {
            file = -1;
            return QStringLiteral("cannot keep the download: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        // The descriptor is gone after close(), and its number may soon belong to another file, so
        // the destructor must not close it again.
        file = -1;
        QByteArray digest(crypto_hash_sha256_BYTES, '\0');
        crypto_hash_sha256_final(&hash, reinterpret_cast<unsigned char*>(digest.data()));
        // The sizes are compared first because sodium_memcmp reads the same number of bytes from
        // both sides.
        if (digest.size() != item.sha256.size() || sodium_memcmp(digest.constData(), item.sha256.constData(),
                                                                 static_cast<size_t>(digest.size())) != 0)
            return QStringLiteral("the download does not match its signature");

        if (auto problem = unpackUpdateArchive(staging->archivePath(), staging->folder(),
                                               {limits.unpackedBytes, limits.entries}, progress))
            return problem;
        QFile::remove(staging->archivePath());

        // A matching hash only proves that this is the archive the feed named; what it holds is
        // compared with the installed program and the feed item from here on.
        const Bundle staged(staging->bundlePath());
        if (staged.identifier() != installed.identifier())
            return QStringLiteral("the archive holds another program");
        // If the feed said 120 and the bundle 119, the installed program would find 120 newer than
        // itself and be offered the same update again.
        if (buildOf(staged) != item.build)
            return QStringLiteral("the archive holds another build than its feed names");
        // isFile() follows links, so a link is asked for separately: it could lead to a program
        // outside the bundle.
        const QFileInfo executable(staged.executablePath());
        if (!executable.isFile() || executable.isSymLink() || !executable.isExecutable())
            return QStringLiteral("the archive holds no program to start");
        return std::nullopt;
    }
};

QString Updater::name() {
    return QStringLiteral("The updater");
}

std::unique_ptr<Updater> Updater::make(const Bundle& bundle, UpdaterDriver& driver,
                                       QStringList relaunchArguments) {
    return std::make_unique<NetworkUpdater>(bundle, driver, std::move(relaunchArguments));
}

NetworkUpdater::NetworkUpdater(const Bundle& bundle, UpdaterDriver& driver, QStringList relaunchArguments,
                               UpdaterOptions options)
    : bundle_(bundle),
      driver_(driver),
      relaunchArguments_(std::move(relaunchArguments)),
      options_(std::move(options)) {
    // install() calls this without a check, and calling an empty std::function throws.
    if (!options_.relaunch) options_.relaunch = defaultRelaunch;
}

// The fetch goes first, so that its end handler, which may use this object, cannot run any more;
// then the tasks already queued are waited for.
NetworkUpdater::~NetworkUpdater() {
    dropFetch();
    worker_.waitUntilIdle();
}

void NetworkUpdater::setAutomaticChecks(bool on) {
    automaticChecks_ = on;
    armSchedule();
}

void NetworkUpdater::setCheckInterval(Seconds interval) {
    checkInterval_ = interval;
    armSchedule();
}

// Called again whenever the stage leaves stopped, or the switch or the interval changes. Before
// start() it only keeps the timer off, so the setters may be called earlier.
void NetworkUpdater::armSchedule() {
    if (stage_ == Stage::stopped || !automaticChecks_) {
        schedule_.cancel();
        return;
    }
    schedule_ = Clock::shared().every(checkInterval_, [this] { checkInBackground(); });
}

// The driver's address wins over the one in the bundle. It may use plain http but must name this
// computer, while the bundle's must be https. Each check asks anew instead of keeping the result.
std::variant<QUrl, QString> NetworkUpdater::feedURL() const {
    if (auto address = driver_.feedAddress()) {
        // Strict mode makes a malformed address invalid, where Qt's default would try to repair
        // it.
        const QUrl url(*address, QUrl::StrictMode);
        if (!url.isValid() || !isWebScheme(url) || !isLoopback(url))
            return QStringLiteral("a test feed must be an http or https address on this computer");
        return url;
    }
    const QString text = infoText(bundle_, "UpdateFeed");
    if (text.isEmpty()) return QStringLiteral("this build names no update feed");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return QStringLiteral("the update feed must be an https address");
    return url;
}

// Everything that can fail is checked before any member changes, so a refused start leaves the
// updater stopped and can be tried again. A call once started does nothing.
std::optional<QString> NetworkUpdater::start() {
    assertMainThread();
    if (stage_ != Stage::stopped) return std::nullopt;
    auto build = buildOf(bundle_);
    if (!build) return QStringLiteral("this build has no build number");
    auto key = readUpdatePublicKey(infoText(bundle_, "UpdatePublicKey"));
    if (!key) return QStringLiteral("this build has no key to check updates with");
    const auto feed = feedURL();
    if (auto* problem = std::get_if<QString>(&feed)) return *problem;
    build_ = *build;
    publicKey_ = *key;

    network_ = std::make_unique<QNetworkAccessManager>();
    // Must come before armSchedule() below, which arms nothing while stopped.
    stage_ = Stage::idle;
    // What a killed updater left half done goes first.
    worker_.async([folder = bundle_.folder()] { linux_desktop::removeAbandonedStagings(folder); });
    // The answer may come much later. Until then the timer runs by the present setting, and the
    // answer arms or cancels it through setAutomaticChecks().
    if (driver_.shouldPromptForPermission()) {
        QPointer<NetworkUpdater> self(this);
        driver_.permissionRequest([self](bool automaticChecks) {
            if (self) self->setAutomaticChecks(automaticChecks);
        });
    }
    armSchedule();
    return std::nullopt;
}

// The later stages are left out because a check would take over the reply, the handlers and the
// counters that a download uses.
bool NetworkUpdater::canCheckForUpdates() const {
    return stage_ == Stage::idle || stage_ == Stage::found;
}

void NetworkUpdater::checkForUpdates() {
    if (stage_ == Stage::found) {
        driver_.showUpdateInFocus();
        return;
    }
    if (!canCheckForUpdates()) return;
    QPointer<NetworkUpdater> self(this);
    // The driver hears of the check before it begins, since check() can fail at once and report an
    // error.
    driver_.userCheckStarted([self] {
        if (self) self->cancel();
    });
    check();
}

void NetworkUpdater::checkInBackground() {
    // A waiting update is checked again too: the feed may have a newer one, and the driver hears of it
    // once more, so that a card hidden for a day comes back.
    if (canCheckForUpdates()) check();
}

void NetworkUpdater::check() {
    auto url = feedURL();
    if (auto* problem = std::get_if<QString>(&url)) {
        fail(*problem);
        return;
    }
    // Kept for download(), which accepts a plain http archive only after a test feed.
    testFeed_ = driver_.feedAddress().has_value();
    cancelled_ = false;
    stage_ = Stage::checking;
    auto feed = std::make_shared<QByteArray>();
    // The end handler may hold a bare this: the destructor calls dropFetch(), which disconnects
    // the reply and clears the handlers.
    fetch(
        std::get<QUrl>(url), options_.limits.feedBytes,
        QStringLiteral("the feed is larger than a feed may be"), options_.limits.feedTime,
        [feed](const QByteArray& chunk) { feed->append(chunk); },
        [this, feed](std::optional<QString> error) { feedArrived(std::move(error), *feed); });
}

void NetworkUpdater::feedArrived(std::optional<QString> error, const QByteArray& feed) {
    // cancel() sets this before it aborts the fetch, so the wish of the user ends quietly here
    // instead of showing as an error.
    if (cancelled_) {
        endUpdate();
        return;
    }
    std::variant<UpdateItem, QString> result =
        error ? std::variant<UpdateItem, QString>(*error)
              : readUpdateFeed(feed, publicKey_, bundle_.identifier(), options_.limits.archiveBytes);
    auto* item = std::get_if<UpdateItem>(&result);
    // A check while an update waits for its answer only ever brings news of it or of a newer one.
    if (found_ && (!item || item->build < found_->build)) {
        // With build 120 waiting, a failed check or a feed naming 119 changes nothing. The
        // generation stays too, so the driver's answer to the earlier offer still counts.
        stage_ = Stage::found;
        return;
    }
    if (!item) {
        fail(std::get<QString>(result));
        return;
    }
    // An equal build is no news either. No update is waiting here: a waiting one is newer than
    // build_, and an older item was turned away above.
    if (item->build <= build_) {
        stage_ = Stage::idle;
        ++generation_;
        driver_.noUpdateFound(QStringLiteral("build %1 is the newest").arg(build_),
                              [this, self = QPointer<NetworkUpdater>(this)] {
                                  if (self) driver_.dismissInstallation();
                              });
        return;
    }
    offer(*item);
}

void NetworkUpdater::offer(const UpdateItem& item) {
    found_ = item;
    stage_ = Stage::found;
    // Makes the answer to an earlier offer stale: if 120 was offered under generation 5 and 121
    // under 6, an answer to the first does nothing.
    const std::uint64_t generation = ++generation_;
    QPointer<NetworkUpdater> self(this);
    driver_.updateFound(item, [self, generation](UpdateChoice choice) {
        if (!self || self->generation_ != generation || !self->found_) return;
        // An answer while the feed is read again needs that reading no more.
        if (self->stage_ == Stage::checking) self->dropFetch();
        if (choice == UpdateChoice::install) {
            self->download();
        } else {
            self->endUpdate();
        }
    });
}

void NetworkUpdater::download() {
    // A copy, because found_ may be reset while the item and the address inside it are still in
    // use.
    const UpdateItem item = *found_;
    const QUrl& url = item.archive;
    if (!(url.scheme() == u"https" || (testFeed_ && url.scheme() == u"http" && isLoopback(url)))) {
        fail(QStringLiteral("the archive must come over https"));
        return;
    }
    stage_ = Stage::downloading;
    cancelled_ = false;
    // The answer callback of the offer is stale from now on, so answering twice cannot start two
    // downloads.
    const std::uint64_t generation = ++generation_;
    QPointer<NetworkUpdater> self(this);
    driver_.downloadStarted([self] {
        if (self) self->cancel();
    });
    driver_.expectedLength(item.length);

    // The folder is made on the worker; the download starts once it is there.
    auto download = std::make_shared<Download>();
    download->item = item;
    // Shared with the worker's tasks, so endUpdate() can let go of it while a write is still
    // running.
    download_ = download;
    worker_.async([self, generation, download, folder = bundle_.folder()] {
        std::optional<QString> problem;
        auto staging = UpdateStaging::create(folder);
        if (auto* reason = std::get_if<QString>(&staging)) {
            problem = *reason;
        } else {
            download->staging = std::move(std::get<0>(staging));
            // O_EXCL fails on a file or link that is already there instead of writing through it,
            // and 0600 keeps the archive to this user.
            download->file = ::open(QFile::encodeName(download->staging->archivePath()).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (download->file < 0)
                problem = QStringLiteral("cannot write beside the program: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno)));
            crypto_hash_sha256_init(&download->hash);
        }
        onMainThread(self, [self, generation, problem] {
            // After a cancel in the meantime download_ is already null. The folder just made is
            // removed by the task endUpdate() queued behind this one.
            if (!self || self->generation_ != generation) return;
            if (problem) {
                self->fail(*problem);
                return;
            }
            // The announced length is itself the limit, so a single byte more aborts the fetch;
            // downloadEnded() catches a shorter one.
            self->fetch(
                self->download_->item.archive, self->download_->item.length,
                QStringLiteral("the download is longer than announced"), self->options_.limits.archiveTime,
                [self, generation](const QByteArray& chunk) {
                    self->driver_.dataReceived(chunk.size());
                    self->worker_.async([self, generation, file = self->download_, chunk] {
                        // Only the chunk that failed first reports it; those queued behind it find
                        // the failure already set.
                        const bool failedBefore = file->failure.has_value();
                        file->write(chunk);
                        if (failedBefore || !file->failure) return;
                        onMainThread(self, [self, generation, failure = *file->failure] {
                            if (self && self->generation_ == generation) self->abortFetch(failure);
                        });
                    });
                },
                [self](std::optional<QString> error) {
                    if (self) self->downloadEnded(std::move(error));
                });
        });
    });
}

void NetworkUpdater::downloadEnded(std::optional<QString> error) {
    if (cancelled_) {
        endUpdate();
        return;
    }
    // takeData() has stopped anything longer, so past this line the length is exact: 990 bytes of
    // an announced 1000 end here even if the server reported no error.
    if (!error && received_ != download_->item.length) error = QStringLiteral("the download was cut short");
    if (error) {
        fail(*error);
        return;
    }
    // From this stage on cancel() does nothing.
    stage_ = Stage::unpacking;
    driver_.extractionStarted();
    const std::uint64_t generation = generation_;
    QPointer<NetworkUpdater> self(this);
    // Queued behind the last write, so finish() sees every chunk. The bundle and the limits are
    // copied, so the worker reads no member of the updater.
    worker_.async([self, generation, download = download_, bundle = bundle_, limits = options_.limits] {
        int shown = -1;
        auto problem = download->finish(bundle, limits, [&](double fraction) {
            // Posts only when the whole percent changes: 0.421 and 0.428 both give 42, so the
            // second is dropped.
            const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
            if (percent == shown) return;
            shown = percent;
            onMainThread(self, [self, generation, fraction] {
                if (self && self->generation_ == generation) self->driver_.extractionProgress(fraction);
            });
        });
        onMainThread(self, [self, generation, problem] {
            if (self && self->generation_ == generation) self->unpacked(problem);
        });
    });
}

void NetworkUpdater::unpacked(std::optional<QString> error) {
    if (error) {
        fail(*error);
        return;
    }
    stage_ = Stage::ready;
    const std::uint64_t generation = generation_;
    QPointer<NetworkUpdater> self(this);
    driver_.readyToInstall([self, generation](UpdateChoice choice) {
        // The stage is checked besides the generation because install() leaves the generation as
        // it is; without that a second answer would install twice.
        if (!self || self->generation_ != generation || self->stage_ != Stage::ready) return;
        if (choice == UpdateChoice::install) {
            self->install();
        } else {
            self->endUpdate();
        }
    });
}

void NetworkUpdater::install() {
    stage_ = Stage::installing;
    driver_.installing();
    const std::uint64_t generation = generation_;
    QPointer<NetworkUpdater> self(this);
    worker_.async([self, generation, download = download_] {
        auto problem = download->staging->swapIn();
        // What is left there now is the old bundle, or the new one when the swap failed.
        download->staging->remove();
        onMainThread(self, [self, generation, problem] {
            if (!self || self->generation_ != generation) return;
            if (problem) {
                self->fail(*problem);
                return;
            }
            // The stage stays at installing after a success, so no check can start before the
            // relaunch.
            self->driver_.installed([self] {
                if (self) self->options_.relaunch(self->bundle_.executablePath(), self->relaunchArguments_);
            });
        });
    });
}

void NetworkUpdater::cancel() {
    if (stage_ != Stage::checking && stage_ != Stage::downloading) return;
    cancelled_ = true;
    // Aborting runs the end handler, which sees cancelled_ and ends the update, so endUpdate() is
    // not called here as well.
    if (reply_) {
        abortFetch(QStringLiteral("cancelled"));
    } else {
        // The download's folder is still being made: it is dropped when it comes.
        endUpdate();
    }
}

// Ends the update without dismissing, so that the error can stay in view until the driver calls
// back.
void NetworkUpdater::fail(const QString& description) {
    endUpdate(false);
    QPointer<NetworkUpdater> self(this);
    driver_.updaterError(description, [this, self] {
        if (self) driver_.dismissInstallation();
    });
}

void NetworkUpdater::endUpdate(bool dismiss) {
    // Raised before the rest is torn down, so that whatever the worker has already posted is stale
    // when it arrives.
    ++generation_;
    found_.reset();
    stage_ = stage_ == Stage::stopped ? Stage::stopped : Stage::idle;
    dropFetch();
    if (auto download = std::exchange(download_, nullptr)) {
        // Runs after the writes still queued, so none of them meets a folder that is gone. The
        // task's reference also keeps the download alive until then.
        worker_.async([download] {
            if (download->staging) download->staging->remove();
        });
    }
    if (dismiss) driver_.dismissInstallation();
}

// ---- Fetching, bounded in size and time ----

void NetworkUpdater::fetch(const QUrl& url, qint64 longest, const QString& tooLong, Seconds time,
                           DataHandler onData, EndHandler onEnd) {
    QNetworkRequest request(url);
    // A cached feed could hide a newer build.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects from https to http are refused, so the scheme checked beforehand still holds at
    // the final address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Pelmlight/%1").arg(build_));
    if (!options_.trustedCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(options_.trustedCertificates);
        request.setSslConfiguration(tls);
    }
    received_ = 0;
    longest_ = longest;
    tooLong_ = tooLong;
    onData_ = std::move(onData);
    onEnd_ = std::move(onEnd);
    abortReason_.reset();
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    // Qt stops reading from the socket when this is full, so a fast server cannot fill the memory
    // before takeData() counts the bytes.
    reply->setReadBufferSize(qint64(256) * 1024);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeData(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { fetchFinished(reply); });
    // The stall timer starts anew with each chunk, the deadline does not. By default a server
    // sending a little every 10 seconds never stalls at 15, yet a feed still ends at 30.
    const Seconds stall = options_.limits.stall;
    stall_ =
        Clock::shared().schedule(stall, [this] { abortFetch(QStringLiteral("the server stopped sending")); });
    deadline_ =
        Clock::shared().schedule(time, [this] { abortFetch(QStringLiteral("the download took too long")); });
}

bool NetworkUpdater::takeData(QNetworkReply* reply) {
    if (reply != reply_ || abortReason_) return false;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty()) return true;
    received_ += chunk.size();
    // Checked before the chunk is handed on: with a limit of 65536, a chunk of 1000 after 65000
    // makes 66000 and never reaches the handler.
    if (received_ > longest_) {
        abortFetch(tooLong_);
        return false;
    }
    stall_ = Clock::shared().schedule(options_.limits.stall,
                                      [this] { abortFetch(QStringLiteral("the server stopped sending")); });
    onData_(chunk);
    return true;
}

// The first reason is kept. While the reply runs, abort() emits finished at once, so the end
// handler has run before this returns; on a finished reply only the reason is noted, for
// fetchFinished() to pick up.
void NetworkUpdater::abortFetch(const QString& reason) {
    if (!reply_ || abortReason_) return;
    abortReason_ = reason;
    if (reply_->isRunning()) reply_->abort();  // finishes at once
}

void NetworkUpdater::dropFetch() {
    if (reply_) {
        // Disconnected before the abort, whose finished signal would otherwise run the end
        // handler.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    stall_.cancel();
    deadline_.cancel();
    onData_ = nullptr;
    onEnd_ = nullptr;
}

void NetworkUpdater::fetchFinished(QNetworkReply* reply) {
    if (reply != reply_) return;
    std::optional<QString> error;
    // The last bytes may come without a readyRead of their own. They can still pass the limit,
    // which is why the abort reason is looked at only afterwards.
    if (!abortReason_ && reply->error() == QNetworkReply::NoError) takeData(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Our own reason comes first, since Qt would report an abort merely as a cancelled operation.
    if (abortReason_) {
        error = abortReason_;
    } else if (reply->error() != QNetworkReply::NoError) {
        error = QStringLiteral("cannot reach the update server: %1").arg(reply->errorString());
    } else if (status != 200) {
        error = QStringLiteral("the update server answered %1").arg(status);
    }
    reply_ = nullptr;
    reply->deleteLater();
    stall_.cancel();
    deadline_.cancel();
    // Moved out before the call, because the handler can reach dropFetch(), which would destroy it
    // while it runs.
    auto onEnd = std::exchange(onEnd_, nullptr);
    onData_ = nullptr;
    onEnd(std::move(error));
}

}  // namespace pelm
