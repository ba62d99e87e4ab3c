/*
 * Runs one blocking GET by spinning a local event loop on the calling thread until the reply
 * finishes. The reply's signals and the overall timer feed small handlers that share the body read
 * so far and the reason for a cut-off. The first handler to find a limit broken stores its reason
 * and aborts the reply, which ends the loop. Only then is the outcome turned into a status with
 * either a body or an error.
 */
#include "platform/http_fetch.h"

#include <QEventLoop>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace pelm {
namespace {

// Guards the list below, which all sessions share although each may live on its own thread.
QMutex trustedLock;
QList<QSslCertificate>& trusted() {
    static QList<QSslCertificate> certificates;
    return certificates;
}

// Stops at 2e9 because an int ends near 2.147e9: 15 s gives 15000, and anything above 2e6 s gives
// the cap.
int milliseconds(Seconds s) {
    return static_cast<int>(sanitisedDelay(s) > 2e6 ? 2e9 : sanitisedDelay(s) * 1000);
}

}  // namespace

// The manager belongs to the thread that constructs it, so build the session on the worker that
// will call get.
FetchSession::FetchSession() : manager_(std::make_unique<QNetworkAccessManager>()) {
    manager_->setCookieJar(nullptr);
    manager_->setCache(nullptr);
}

// Defined here, where the manager's type is complete; the header only declares it, and the
// unique_ptr needs the full type to delete it.
FetchSession::~FetchSession() = default;

void FetchSession::trustForTests(const QList<QSslCertificate>& certificates) {
    QMutexLocker guard(&trustedLock);
    trusted() = certificates;
}

FetchResult FetchSession::get(const QUrl& url, const FetchLimits& limits) {
    FetchResult result;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Pelmlight"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(milliseconds(limits.idleTimeout));
    {
        QMutexLocker guard(&trustedLock);
        if (!trusted().isEmpty()) {
            // Adds to the default authorities rather than replacing them, for this request alone.
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(trusted());
            request.setSslConfiguration(tls);
        }
    }

    std::unique_ptr<QNetworkReply> reply(manager_->get(request));
    QEventLoop loop;
    QTimer total;
    total.setSingleShot(true);
    QByteArray body;
    QString cutOff;

    // A size equal to the limit still passes. Once a reason is stored, later calls leave it alone.
    auto tooLarge = [&](qint64 size) {
        if (size <= limits.maxBytes || !cutOff.isEmpty()) return false;
        cutOff = QStringLiteral("the answer is larger than %1 bytes").arg(limits.maxBytes);
        reply->abort();
        return true;
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) tooLarge(length.toLongLong());
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (!cutOff.isEmpty()) return;
        // Read no more than one byte past the limit: that byte is enough to know it is too large.
        body += reply->read(limits.maxBytes + 1 - body.size());
        tooLarge(body.size());
    });
    QObject::connect(&total, &QTimer::timeout, &loop, [&] {
        if (cutOff.isEmpty()) cutOff = QStringLiteral("the request took too long");
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    total.start(milliseconds(limits.totalTimeout));
    // A reply that is already finished has sent its signal, so entering the loop then would wait
    // for a quit that never comes.
    if (!reply->isFinished()) loop.exec();
    if (cutOff.isEmpty() && reply->bytesAvailable() > 0) {
        body += reply->read(limits.maxBytes + 1 - body.size());
        tooLarge(body.size());
    }

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The stored reason goes first: abort also sets an error on the reply, and its general text
    // would hide the limit that was broken.
    if (!cutOff.isEmpty()) {
        result.error = cutOff;
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (result.status != 200) {
        result.error = QStringLiteral("the server answered with status %1").arg(result.status);
    } else {
        result.body = std::move(body);
    }
    return result;
}

}  // namespace pelm
