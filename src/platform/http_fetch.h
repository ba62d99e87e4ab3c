#pragma once

// Fetching one address over HTTP(S) with limits that hold while the body is read: a body that grows past
// its limit is cut off at once, not after it arrived. No cookies, no cache, a "User-Agent" of our own.
//
// A session lives on one worker thread and blocks only that thread; it must not be used on the main one.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <memory>

#include "platform/clock.h"

class QNetworkAccessManager;

namespace pelm {

struct FetchLimits {
    qint64 maxBytes = 0;
    Seconds idleTimeout = 15;    // no data for this long ends the request
    Seconds totalTimeout = 120;  // the whole request
};

struct FetchResult {
    int status = 0;   // the HTTP status; 0 when there was no answer
    QByteArray body;  // empty unless the request finished within its limits
    QString error;    // empty on success
    bool ok() const { return error.isEmpty(); }
};

class FetchSession {
  public:
    FetchSession();
    ~FetchSession();
    FetchSession(const FetchSession&) = delete;
    FetchSession& operator=(const FetchSession&) = delete;

    // Waits for the answer on the calling worker thread. Only status 200 counts as success.
    FetchResult get(const QUrl& url, const FetchLimits& limits);

    // Tests trust their own loopback server's certificate; a release build trusts the system's only.
    static void trustForTests(const QList<QSslCertificate>& certificates);

  private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace pelm
