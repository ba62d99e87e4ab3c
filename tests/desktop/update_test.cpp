// Updates of the whole program: a copy of the bundle finds a signed newer build on a server of this
// computer, installs it when told to, and goes on as the new build with its note and the settings it had.

#include <gtest/gtest.h>
#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "desktop_tools.h"
#include "platform/bundle.h"
#include "platform/update_feed.h"
#include "program.h"

using pelm::Value;
using pelm::ValueDict;

namespace {

struct Keys {
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    Keys() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of the built bundle whose Info.json carries `build` and the key.
void copyBundle(const QString& to, const QString& build, const QByteArray& publicKey) {
    const QString from = QFileInfo(QStringLiteral(PELM_EXECUTABLE)).absolutePath();
    QDir().mkpath(QFileInfo(to).absolutePath());
    ASSERT_EQ(QProcess::execute("cp", {"-a", from, to}), 0);
    auto parsed = pelm::parseJsonObject(readFile(to + "/resources/Info.json"));
    ValueDict info = std::get<ValueDict>(parsed);
    info["CFBundleVersion"] = Value(build);
    info["UpdatePublicKey"] = Value(QString::fromLatin1(publicKey.toBase64()));
    QFile f(to + "/resources/Info.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(pelm::toJson(info));
}

// A web server on this computer, another program, serving one folder.
class FolderServer {
  public:
    explicit FolderServer(const QString& folder) {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("python3",
                       {"-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, "0"});
        const QRegularExpression served("port (\\d+)");
        EXPECT_TRUE(desktop::waitUntil(
            [&] {
                process_.waitForReadyRead(20);
                output_ += QString::fromUtf8(process_.readAll());
                return served.match(output_).hasMatch();
            },
            10000))
            << output_.toStdString();
        port_ = served.match(output_).captured(1).toInt();
    }
    ~FolderServer() {
        process_.kill();
        process_.waitForFinished(3000);
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path);
    }

  private:
    QProcess process_;
    QString output_;
    int port_ = 0;
};

// The newer bundle, packed and signed, with its feed, in `folder`.
void publish(const QString& folder, const QString& bundle, const FolderServer& server,
             const QByteArray& secretKey) {
    ASSERT_EQ(QProcess::execute("tar", {"-czf", folder + "/Pelmlight-21.tar.gz", "-C",
                                        QFileInfo(bundle).absolutePath(), QFileInfo(bundle).fileName()}),
              0);
    const QByteArray archive = readFile(folder + "/Pelmlight-21.tar.gz");
    const pelm::UpdateItem item{21, "1.0.0", QUrl(server.url("Pelmlight-21.tar.gz")), archive.size(),
                                QCryptographicHash::hash(archive, QCryptographicHash::Sha256)};
    QFile feed(folder + "/feed.json");
    ASSERT_TRUE(feed.open(QIODevice::WriteOnly));
    feed.write(pelm::writeUpdateFeed(item, "site.pelm.Pelmlight", secretKey));
}

// What /proc says a process runs.
QString executableOf(qint64 pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

QStringList commandLineOf(qint64 pid) {
    QStringList words =
        QString::fromLocal8Bit(readFile(QStringLiteral("/proc/%1/cmdline").arg(pid))).split('\0');
    words.removeAll(QString());
    return words;
}

// The installed program is build 19 in a folder of its own; the server offers build 21, this build,
// signed with `signingKey`, or with the installed program's own key when none is given.
struct UpdateSite {
    Keys keys;
    QTemporaryDir dir;
    QString installed = dir.filePath("apps/Pelmlight");
    std::unique_ptr<FolderServer> server;

    explicit UpdateSite(std::optional<QByteArray> signingKey = std::nullopt) {
        copyBundle(installed, "19", keys.publicKey);
        copyBundle(dir.filePath("release/Pelmlight"), "21", keys.publicKey);
        QDir().mkpath(dir.filePath("site"));
        server = std::make_unique<FolderServer>(dir.filePath("site"));
        publish(dir.filePath("site"), dir.filePath("release/Pelmlight"), *server,
                signingKey.value_or(keys.secretKey));
    }
    QString feed() const { return server->url("feed.json"); }
};

}  // namespace

TEST(Update, ASignedNewerBuildIsInstalledAndTheProgramGoesOnAsItWithItsNote) {
    UpdateSite site;
    const QString& installed = site.installed;
    Program program;
    program.writeFile(program.settingsPath(),
                      R"({"GuideShown": true, "LastRunBuild": 19, "Design": "03-oiri", "ClickMode": true})");
    program.start(installed + "/pelmlight",
                  {"--update-feed", site.feed(), "--listen-test-pulls", "--log-events"});
    ASSERT_TRUE(program.waitForOutput("updates update 1.0.0 available", 15000))
        << program.output().toStdString() << program.errors().toStdString();
    const qint64 pid = program.processId();
    EXPECT_EQ(pelm::Bundle(installed).info("CFBundleVersion"), Value("19"));

    // What the card's Install Update button does, from outside.
    EXPECT_EQ(QProcess::execute("gdbus", {"emit", "--session", "--object-path", "/site/pelm/Test", "--signal",
                                          "site.pelm.Test.Post", "site.pelm.test.update-install"}),
              0);
    ASSERT_TRUE(program.waitForOutput("Pelmlight: updated from build 19 to 21; arrows at [", 20000))
        << program.output().toStdString() << program.errors().toStdString();
    EXPECT_TRUE(program.output().contains(
        R"(arrows at ["guide.fullScreen", "lookFeel.size", "pullAction.darkLight", "pullAction.pullShortcut", )"
        R"("pullAction.pullShortcut.20", "pullAction.reverse"])"));
    EXPECT_TRUE(program.output().contains("updates installing 1.0.0 and restarting"));

    // The same process runs the new bundle's program, without the test's switches, and keeps running.
    desktop::settle(1000);
    ASSERT_TRUE(program.running()) << program.errors().toStdString();
    EXPECT_EQ(program.processId(), pid);
    EXPECT_EQ(executableOf(pid), QFileInfo(installed + "/pelmlight").canonicalFilePath());
    EXPECT_EQ(commandLineOf(pid), QStringList({installed + "/pelmlight"}));
    EXPECT_EQ(pelm::Bundle(installed).info("CFBundleVersion"), Value("21"));
    EXPECT_EQ(readFile(installed + "/pelmlight"), readFile(QStringLiteral(PELM_EXECUTABLE)));
    EXPECT_EQ(
        QDir(site.dir.filePath("apps")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"Pelmlight"}));

    // The settings are those the user had, with the new build noted.
    program.kill();
    const auto settings = program.settingsFile();
    EXPECT_EQ(settings.at("Design"), Value("03-oiri"));
    EXPECT_EQ(settings.at("ClickMode"), Value(true));
    EXPECT_EQ(settings.at("LastRunBuild"), Value(21));
    EXPECT_EQ(settings.at("WhatsNewUnseen").strings()->size(), 6);
}

TEST(Update, AFeedSignedByAnotherKeyChangesNothing) {
    Keys otherKeys;
    UpdateSite site(otherKeys.secretKey);
    const QString& installed = site.installed;
    const QByteArray before = readFile(installed + "/pelmlight");

    Program program;
    program.start(installed + "/pelmlight", {"--update-feed", site.feed(), "--log-events"});
    ASSERT_TRUE(program.waitForOutput("updates update error: the feed's signature does not match", 15000))
        << program.output().toStdString();
    EXPECT_FALSE(program.output().contains("available"));
    EXPECT_TRUE(program.running());
    program.kill();
    EXPECT_EQ(pelm::Bundle(installed).info("CFBundleVersion"), Value("19"));
    EXPECT_EQ(readFile(installed + "/pelmlight"), before);
}
