// Wallpapers through Plasma's shell interface, against a stand-in for the shell on the test desktop's
// bus (python-dbusmock) that keeps one picture per screen. Real Plasma is not on the test desktop: this
// checks the calls, the answers and the failures, not Plasma's own scripting.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "outside.h"
#include "platform/linux/plasma_wallpaper.h"
#include "platform/screens.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/settings.h"
#include "system/wallpaper.h"

using namespace pelm;
using outside::waitFor;

namespace {

// The stand-in's evaluateScript: a show script names its screen and its picture; any other is a read.
constexpr const char* fakeShell = R"PY(
import json, re
if not hasattr(self, 'pictures'):
    self.pictures = {0: 'file:///home/me/left.jpg', 1: 'file:///home/me/right.jpg'}
script = args[0]
screen = re.search(r'd\.screen !== (\d+)', script)
if screen:
    image = re.search(r"writeConfig\('Image', (\"(?:[^\"\\]|\\.)*\")\)", script)
    self.pictures[int(screen.group(1))] = json.loads(image.group(1))
    ret = 'ok'
else:
    ret = json.dumps([{'screen': k, 'plugin': 'org.kde.image', 'image': v, 'fill': '2', 'color': '#000000',
                       'x': 1600 * k, 'y': 0, 'width': 1600, 'height': 1000} for k, v in sorted(self.pictures.items())])
)PY";

// Members are built in the order they stand here and each leans on earlier ones: plasma on bus,
// defaults on the path of folder, settings on defaults, wallpaper on settings and plasma. Moving
// one above what it needs would use an object that is not yet constructed.
struct PlasmaShell : ::testing::Test {
    QProcess mock;
    linux_desktop::AsyncBus bus{QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
                                QStringLiteral("session")};
    linux_desktop::PlasmaWallpaper plasma{bus};
    QTemporaryDir folder, sources;
    UserDefaults defaults{folder.path(), "site.pelm.Pelmlight"};
    Settings settings{defaults};
    Wallpaper wallpaper{settings, plasma};

    void SetUp() override {
        mock.start("/usr/bin/python3",
                   {"-m", "dbusmock", "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell"});
        ASSERT_TRUE(mock.waitForStarted(5000));
        // A started Python is not yet a service: the name appears on the bus only once dbusmock
        // has claimed it, and AddMethod needs it there.
        ASSERT_TRUE(waitFor(
            [] {
                return QDBusConnection::sessionBus()
                    .interface()
                    ->isServiceRegistered("org.kde.plasmashell")
                    .value();
            },
            10000));
        auto add = QDBusMessage::createMethodCall("org.kde.plasmashell", "/PlasmaShell",
                                                  "org.freedesktop.DBus.Mock", "AddMethod");
        // The two "s" are the signatures, one string in and one string out. dbusmock runs the text
        // as Python for each call, with the script in args[0], and answers with what it leaves in
        // ret.
        add.setArguments({"org.kde.PlasmaShell", "evaluateScript", "s", "s", QString::fromLatin1(fakeShell)});
        const auto reply = QDBusConnection::sessionBus().call(add);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        ASSERT_TRUE(waitFor([&] { return bus.connected(); }));
    }
    void TearDown() override {
        ::kill(static_cast<pid_t>(mock.processId()), SIGCONT);
        mock.kill();
        mock.waitForFinished(5000);
    }
    QStringList pictures() {
        // The outer optional tells whether the callback ran, the inner one whether the read
        // succeeded. A failed read therefore ends the wait at once, and both a failure and a
        // timeout give an empty list.
        std::optional<std::optional<DesktopPictures::Places>> places;
        plasma.read([&](std::optional<DesktopPictures::Places> p, QString) { places = p; });
        waitFor([&] { return places.has_value(); }, 10000);
        QStringList uris;
        if (places && *places) {
            // A screen without a picture adds an empty string, so that the later entries keep
            // their positions.
            for (const auto& p : **places) uris << (p.picture ? p.picture->uri : QString());
        }
        return uris;
    }
    QString picture(const char* name) {
        QImage image(16, 10, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QString path = sources.path() + "/" + name;
        image.save(path, "PNG");
        return path;
    }
    // Empty means success, a text is the reported error. A callback that does not come within 15 s
    // turns into "no answer", so a timeout cannot pass for success.
    std::optional<QString> apply(bool dark, std::optional<Rect> screen) {
        std::optional<std::optional<QString>> result;
        wallpaper.apply(dark, screen, [&](std::optional<QString> e) { result = e; });
        waitFor([&] { return result.has_value(); }, 15000);
        return result.value_or(QStringLiteral("no answer"));
    }
};

}  // namespace

TEST_F(PlasmaShell, EachScreenKeepsItsOwnPictureAndGetsItBack) {
    ASSERT_EQ(pictures(), (QStringList{"file:///home/me/left.jpg", "file:///home/me/right.jpg"}));
    ASSERT_TRUE(wallpaper.choose(picture("light.png"), false));
    // The expected address is built from the path the settings hold after choose(), not from the
    // file handed to it, and encoded as a URI like those the shell keeps.
    const QString ours = QUrl::fromLocalFile(*settings.wallpaperPath(false)).toString(QUrl::FullyEncoded);

    // The light hangs on the second screen: only that one changes.
    EXPECT_EQ(apply(false, Screens::fromQt(QRect(1600, 0, 1600, 1000))), std::nullopt);
    EXPECT_EQ(pictures(), (QStringList{"file:///home/me/left.jpg", ours}));
    ASSERT_TRUE(wallpaper.hasOriginal());
    auto saved = defaults.value(keys::WallpaperOriginal);
    ASSERT_TRUE(saved && saved->dict());
    EXPECT_EQ(saved->dict()->size(), 2u);
    EXPECT_EQ(saved->dict()->at("1").dict()->at("url"), Value("file:///home/me/right.jpg"));
    EXPECT_EQ(saved->dict()->at("1").dict()->at("scaling"), Value("2"));

    std::optional<Wallpaper::RestoreResult> result;
    wallpaper.restoreOriginals([&](Wallpaper::RestoreResult r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 15000));
    EXPECT_EQ(result->restored, 2);
    EXPECT_EQ(pictures(), (QStringList{"file:///home/me/left.jpg", "file:///home/me/right.jpg"}));
    EXPECT_FALSE(wallpaper.hasOriginal());
}

// Two failures that look different on the bus: a stopped process still owns its name but stays
// silent, a killed one has lost it. Both have to end in an error.
TEST_F(PlasmaShell, AHungShellDoesNotHoldTheMainThreadAndAGoneOneIsNoSuccess) {
    ASSERT_TRUE(wallpaper.choose(picture("light.png"), false));
    ::kill(static_cast<pid_t>(mock.processId()), SIGSTOP);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    // The capture spans both attempts, so the log line looked for below may come from either.
    testing::internal::CaptureStderr();
    auto error = apply(false, std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("did not answer")) << error->toStdString();
    // Sixty ticks of 50 ms take about 3 s of a running event loop. A call that blocked the main
    // thread would leave far fewer, as a QTimer does not make up for missed timeouts.
    EXPECT_GE(ticks, 60);

    ::kill(static_cast<pid_t>(mock.processId()), SIGCONT);
    mock.kill();
    mock.waitForFinished(5000);
    error = apply(false, std::nullopt);
    // Fetched before the next ASSERT, which would otherwise leave the test with stderr still
    // captured.
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("did not answer")) << error->toStdString();
    EXPECT_NE(log.find("Pelmlight: could not set the wallpaper: the Plasma shell did not answer"),
              std::string::npos);
    EXPECT_FALSE(wallpaper.hasOriginal());
}

TEST(PlasmaScripts, TextsTravelAsScriptLiteralsWhateverTheyHold) {
    // The text holds each character that could end a literal early. Inside the double quotes the
    // script uses, the quotes and the backslash must come out escaped, while the apostrophes stay
    // as they are.
    const DesktopPicture picture{"file:///home/me/it's \"quoted\"\\ and ');evil('", std::nullopt, "2",
                                 std::nullopt};
    const QString script = linux_desktop::PlasmaWallpaper::showScript(3, picture);
    EXPECT_TRUE(
        script.contains(R"(d.writeConfig('Image', "file:///home/me/it's \"quoted\"\\ and ');evil('");)"))
        << script.toStdString();
    EXPECT_TRUE(script.contains("d.screen !== 3"));
}
