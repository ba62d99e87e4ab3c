#pragma once

// A self-signed certificate for 127.0.0.1, made once per test run with openssl, so that no private key
// lives in the repository: the loopback server of the download tests speaks https with it, and only
// those tests trust it.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>

struct LoopbackTls {
    QByteArray certificate;
    QByteArray key;
};

inline const LoopbackTls& loopbackTls() {
    static const LoopbackTls made = [] {
        QTemporaryDir dir;
        const QString key = dir.filePath("key.pem");
        const QString certificate = dir.filePath("certificate.pem");
        QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                      "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                                      "-keyout", key, "-out", certificate});
        auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        return LoopbackTls{read(certificate), read(key)};
    }();
    return made;
}
