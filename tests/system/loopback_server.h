/*
 * Tests fill the routes, take an address from url() and let a client fetch it. A connection goes
 * from accept(), which gathers the request up to its blank line, to answer(), which notes the path
 * and writes the reply. All of this hangs on Qt signals, so nothing moves unless an event loop is
 * running. Routes are looked up when a request arrives, so a test can change them between two
 * requests.
 */
#pragma once

// An https server on 127.0.0.1 for the download tests: each path answers with a body, or streams one
// without a length until the client gives up. It runs on the test's main thread.

#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>
#include <map>

#include "loopback_tls.h"

class LoopbackServer : public QObject {
  public:
    // With both streamBytes and claimedLength set, the header carries claimedLength while
    // streamBytes decides how much filler is sent, so a reply can misstate its own size.
    struct Route {
        QByteArray body;
        int status = 200;
        bool withLength = true;
        qint64 streamBytes = 0;     // > 0: send this many bytes of filler, with no length
        qint64 claimedLength = -1;  // >= 0: a Content-Length header of this value
    };

    LoopbackServer() {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate());
        tls.setPrivateKey(QSslKey(loopbackTls().key, QSsl::Rsa));
        server_.setSslConfiguration(tls);
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, this, [this] { accept(); });
        // Port 0 lets the system pick a free port; url() reads the chosen one back.
        server_.listen(QHostAddress::LocalHost, 0);
    }

    static QSslCertificate certificate() { return QSslCertificate(loopbackTls().certificate); }
    QString url(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    std::map<QString, Route> routes;
    QStringList requested;
    qint64 streamed = 0;  // bytes the socket has sent of streamed answers

  private:
    void accept() {
        while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection())) {
            socket->setParent(this);
            // A request can arrive in pieces, so each connection keeps its own buffer, alive as
            // long as the handler that holds it.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const auto end = buffer->indexOf("\r\n\r\n");
                if (end < 0) return;
                // "GET /file HTTP/1.1" split at the spaces has "/file" as its second part.
                const QByteArray path = buffer->split(' ').value(1);
                buffer->clear();
                answer(socket, QString::fromLatin1(path));
            });
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QSslSocket* socket, const QString& path) {
        requested << path;
        auto it = routes.find(path);
        Route route = it == routes.end() ? Route{"not here", 404} : it->second;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nConnection: close\r\n";
        if (route.claimedLength >= 0) {
            head += "Content-Length: " + QByteArray::number(route.claimedLength) + "\r\n";
        } else if (route.withLength && route.streamBytes == 0) {
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        }
        socket->write(head + "\r\n" + route.body);
        // Closing marks the end of a body sent without a length. Qt still sends what is waiting
        // before it disconnects.
        if (route.streamBytes <= 0 && route.claimedLength < 0) {
            socket->disconnectFromHost();
            return;
        }
        const qint64 total = route.streamBytes > 0 ? route.streamBytes : route.claimedLength;
        auto left = std::make_shared<qint64>(total);
        auto more = [socket, left] {
            const QByteArray chunk(256 * 1024, 'x');
            // Stops filling at 1 MiB of unsent data and goes on when some has left. Without this
            // limit the whole stream would pile up in memory, however little the client reads. 600
            // KiB goes out as 256, 256 and 88.
            while (*left > 0 && socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() + socket->encryptedBytesToWrite() < 1024 * 1024) {
                const qint64 n = socket->write(chunk.constData(), std::min<qint64>(*left, chunk.size()));
                if (n <= 0) return;
                *left -= n;
            }
            if (*left == 0) socket->disconnectFromHost();
        };
        // What went out to the network, not what was handed to the socket to encrypt.
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, this, [this, more](qint64 n) {
            streamed += n;
            more();
        });
        more();
    }

    QSslServer server_;
};
