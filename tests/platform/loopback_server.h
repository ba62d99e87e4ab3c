#pragma once

// A small web server on this computer for the updater's tests: each path answers as the test says,
// whole, cut short, stalled or without end. With a certificate it speaks https.

#include <QByteArray>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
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
        bool sendsLength = true;  // a Content-Length header
    };

    explicit LoopbackServer(std::optional<TlsIdentity> tls = std::nullopt);
    ~LoopbackServer() override;

    void answer(const QString& path, Answer answer) { answers_[path] = std::move(answer); }
    QUrl url(const QString& path) const;
    int requests(const QString& path) const { return requests_.value(path); }

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void serve(QTcpSocket* socket);

    std::optional<TlsIdentity> tls_;
    QMap<QString, Answer> answers_;
    QMap<QString, int> requests_;
};
