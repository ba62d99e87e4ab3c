/*
 * Plays prepared HTTP answers to a client over plain TCP or TLS. Each accepted descriptor becomes
 * a socket that gathers bytes until the blank line ending the request head; the path is then
 * counted, stored on the socket as a property and used to look up the answer. The head goes out
 * first, and the answer's ending decides how much body follows and whether the connection closes.
 * All of this runs in signal handlers, so the thread's event loop has to turn, and an answer must
 * be set before its request arrives or the client gets a 404.
 */
#include "loopback_server.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <algorithm>

namespace {

// A cut or stalled body still announces its full size: 200000 bytes cut at 100000 claim 200000, so
// the client can tell that some are missing. A claimed length wins over everything else, even for
// an endless answer.
QByteArray header(const LoopbackServer::Answer& answer) {
    QByteArray text = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nConnection: close\r\n";
    if (answer.claimedLength) {
        text += "Content-Length: " + QByteArray::number(*answer.claimedLength) + "\r\n";
    } else if (answer.ending != LoopbackServer::Ending::endless && answer.sendsLength) {
        text += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    }
    return text + "\r\n";
}

}  // namespace

std::optional<TlsIdentity> TlsIdentity::make() {
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2",
                   "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    // waitForFinished is also false when the program could not be started, so a missing tool and a
    // slow one both end here.
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) return std::nullopt;
    QFile cert(dir.filePath("cert.pem")), key(dir.filePath("key.pem"));
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) return std::nullopt;
    TlsIdentity identity{QSslCertificate(cert.readAll()), QSslKey(key.readAll(), QSsl::Ec)};
    if (identity.certificate.isNull() || identity.key.isNull()) return std::nullopt;
    return identity;
}

LoopbackServer::LoopbackServer(std::optional<TlsIdentity> tls) : tls_(std::move(tls)) {
    listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer() {
    close();
}

QUrl LoopbackServer::url(const QString& path) const {
    return QUrl(QStringLiteral("%1://%2:%3%4")
                    .arg(tls_ ? "https" : "http", tls_ ? "localhost" : "127.0.0.1")
                    .arg(serverPort())
                    .arg(path));
}

void LoopbackServer::incomingConnection(qintptr descriptor) {
    QTcpSocket* socket = nullptr;
    if (tls_) {
        auto* secure = new QSslSocket(this);
        secure->setSocketDescriptor(descriptor);
        secure->setLocalCertificate(tls_->certificate);
        secure->setPrivateKey(tls_->key);
        secure->startServerEncryption();
        // Counts what goes on the wire; bytesWritten of a TLS socket would count the bytes before
        // encryption.
        connect(secure, &QSslSocket::encryptedBytesWritten, this, [this](qint64 bytes) { sent_ += bytes; });
        socket = secure;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) { sent_ += bytes; });
    }
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
        // Once a request is served the buffer holds only the blank line, so this test is true for
        // whatever comes later.
        if (request->endsWith("\r\n\r\n")) return;
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n")) return;
        const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        *request = "\r\n\r\n";  // served; later bytes are ignored
        requests_[path] += 1;
        requested_ << path;
        socket->setProperty("path", path);
        serve(socket);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackServer::serve(QTcpSocket* socket) {
    const QString path = socket->property("path").toString();
    if (!answers_.contains(path)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    // The reference is good only during this call. The endless case outlives it and so copies the
    // size and the cap.
    const Answer& answer = answers_[path];
    socket->write(header(answer));
    switch (answer.ending) {
        case Ending::whole:
            socket->write(answer.body);
            socket->disconnectFromHost();
            break;
        case Ending::cut:
            socket->write(answer.body.left(answer.cutAt));
            socket->disconnectFromHost();
            break;
        case Ending::stall:
            // Sends a start and then nothing, holding the connection open.
            socket->write(answer.body.left(answer.cutAt));
            break;
        case Ending::endless: {
            // The body, then filler without end, or up to `endlessBytes` in all.
            socket->write(answer.body);
            // Shared because the lambda is copied into two connections, which must advance one
            // count.
            auto sent = std::make_shared<qint64>(answer.body.size());
            auto* secure = qobject_cast<QSslSocket*>(socket);
            auto more = [socket, secure, sent, cap = answer.endlessBytes] {
                // Waits for the network, so that what is sent is what the client took.
                const qint64 waiting =
                    socket->bytesToWrite() + (secure ? secure->encryptedBytesToWrite() : 0);
                if (waiting > qint64(256) * 1024) return;
                if (*sent >= cap) {
                    socket->disconnectFromHost();
                    return;
                }
                const QByteArray filler(qsizetype(64) * 1024, ' ');
                // The last piece is shortened to meet the cap: with 64 MiB and a body of 4096
                // bytes, 1023 full pieces go out and then one of 61440.
                const qint64 bytes = std::min<qint64>(filler.size(), cap - *sent);
                socket->write(filler.constData(), bytes);
                *sent += bytes;
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            // Encrypted bytes may drain after the plain ones, so both signals must wake the filler
            // or it could stop for good.
            if (secure) connect(secure, &QSslSocket::encryptedBytesWritten, socket, more);
            more();
            break;
        }
    }
}
