// Updates of the whole program: a copy of the bundle finds a signed newer build on a server of this
// computer, installs it when Install Update in the panel is clicked, and goes on as the new build with its
// note and the settings it had.

#include <gtest/gtest.h>
#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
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

// The update card's "Install Update" button in a picture of the open panel: the accent pill in the
// card's band at the top, right of the middle (the card's icon, in the accent too, is on the left).
std::optional<QRect> installButton(const QImage& shot, const QRect& panel) {
    QRect pill;
    const int top = std::max(0, panel.top()), bottom = std::min(shot.height() - 1, panel.top() + 64);
    for (int y = top; y <= bottom; ++y) {
        for (int x = panel.center().x(); x <= std::min(shot.width() - 1, panel.right()); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 90 && c.green() > 90 && c.green() < 170)
                pill = pill.united(QRect(x, y, 1, 1));
        }
    }
    if (pill.width() < 40 || pill.height() < 16) return std::nullopt;
    return pill;
}

TEST(Update, InstallUpdateInThePanelInstallsTheNewBuildWhichShowsItsNote) {
    UpdateSite site;
    const QString& installed = site.installed;
    Program program;
    program.writeFile(program.settingsPath(),
                      R"({"GuideShown": true, "LastRunBuild": 19, "Design": "03-oiri", "ClickMode": true})");
    program.start(installed + "/pelmlight", {"--update-feed", site.feed(), "--log-events"});
    ASSERT_TRUE(program.waitForOutput("updates update 1.0.0 available", 15000))
        << program.output().toStdString() << program.errors().toStdString();
    const qint64 pid = program.processId();
    EXPECT_EQ(pelm::Bundle(installed).info("CFBundleVersion"), Value("19"));

    // The tray icon opens the panel, with the update card at its top.
    ASSERT_TRUE(desktop::waitUntil([] { return desktop::trayIcon().has_value(); }, 5000));
    const QPoint icon = desktop::trayIcon()->center();
    desktop::movePointer(icon.x(), icon.y());
    desktop::run("xdotool", {"click", "1"});
    const QString panelTitle = QStringLiteral("Pelmlight settings");
    ASSERT_TRUE(desktop::waitUntil([&] { return desktop::shownWindow(panelTitle).has_value(); }, 3000));
    desktop::settle(400);
    const QRect panel = *desktop::shownWindow(panelTitle);
    const QImage withCard = desktop::screenshot();
    desktop::keep(withCard, "update-card");
    const auto button = installButton(withCard, panel);
    ASSERT_TRUE(button) << "no Install Update button in the panel at " << panel.x() << "," << panel.y();
    desktop::movePointer(button->center().x(), button->center().y());
    desktop::run("xdotool", {"click", "1"});

    ASSERT_TRUE(program.waitForOutput("Pelmlight: updated from build 19 to 21; arrows at [", 20000))
        << program.output().toStdString() << program.errors().toStdString();
    EXPECT_TRUE(program.output().contains(
        R"(arrows at ["guide.fullScreen", "lookFeel.size", "pullAction.darkLight", "pullAction.pullShortcut", )"
        R"("pullAction.pullShortcut.20", "pullAction.reverse"])"));
    EXPECT_TRUE(program.output().contains("updates installing 1.0.0 and restarting"));

    // The note shows under the new build's tray icon, pointing up at it, and goes away by itself.
    const QString noteTitle = QStringLiteral("Pelmlight update note");
    ASSERT_TRUE(desktop::waitUntil([&] { return desktop::shownWindow(noteTitle).has_value(); }, 5000));
    desktop::settle(400);
    const QRect note = *desktop::shownWindow(noteTitle);
    const auto newIcon = desktop::trayIcon();
    ASSERT_TRUE(newIcon);
    EXPECT_EQ(note.top(), newIcon->bottom() + 1 + 4);
    EXPECT_LE(std::abs(note.center().x() - newIcon->center().x()), 1);
    desktop::keep(desktop::screenshot(), "update-note");
    EXPECT_TRUE(desktop::waitUntil([&] { return !desktop::shownWindow(noteTitle); }, 7000));

    // The same process runs the new bundle's program, without the test's switches, and keeps running.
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
