#pragma once

// A small web server on this computer for the download tests: each path answers as the test says,
// whole, cut short, stalled or without end. With a certificate it speaks https.

#include <QByteArray>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

// A certificate made for "localhost" and 127.0.0.1, with its key.
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
    // Made by the openssl tool; nothing when it is not there.
    static std::optional<TlsIdentity> make();
};

class LoopbackServer : public QTcpServer {
  public:
    enum class Ending { whole, cut, stall, endless };
    struct Answer {
        QByteArray body;
        int status = 200;
        Ending ending = Ending::whole;
        qint64 cutAt = 0;         // for cut and stall: bytes of the body sent first
        bool sendsLength = true;  // a Content-Length header of the body's size, unless endless
        std::optional<qint64> claimedLength =
            std::nullopt;                        // a Content-Length header of this value, whatever is sent
        qint64 endlessBytes = qint64(64) << 20;  // where an endless answer stops all the same, so that a
                                                 // broken client cannot keep a test running
    };

    explicit LoopbackServer(std::optional<TlsIdentity> tls = std::nullopt);
    ~LoopbackServer() override;

    void answer(const QString& path, Answer answer) { answers_[path] = std::move(answer); }
    // The answer at `path`, to change in place; a new one is whole and empty.
    Answer& route(const QString& path) { return answers_[path]; }
    QUrl url(const QString& path) const;
    int requests(const QString& path) const { return requests_.value(path); }
    // The paths asked for, in order.
    const QStringList& requested() const { return requested_; }
    // Bytes that went out to the network, encrypted where it speaks https.
    qint64 sent() const { return sent_; }
    void resetSent() { sent_ = 0; }

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void serve(QTcpSocket* socket);

    std::optional<TlsIdentity> tls_;
    QMap<QString, Answer> answers_;
    QMap<QString, int> requests_;
    QStringList requested_;
    qint64 sent_ = 0;
};
