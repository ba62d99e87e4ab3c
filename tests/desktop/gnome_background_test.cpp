// Wallpapers on the test desktop through GNOME's background settings, checked with `gsettings get` in
// another process.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "outside.h"
#include "platform/linux/gnome_background.h"
#include "platform/screens.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/settings.h"
#include "system/wallpaper.h"

using namespace pelm;
using outside::gsettingsGet;
using outside::run;
using outside::waitFor;

namespace {

// Both the setup and the checks go through this one schema, so the tests read back the same keys
// that they set.
constexpr const char* schema = "org.gnome.desktop.background";

// A snapshot of the four keys as `gsettings get` prints them, with the quotes around strings still
// on, so expected values have to carry quotes too.
struct Background {
    QString light, dark, options, colour;
    static Background now() {
        return {gsettingsGet(schema, "picture-uri"), gsettingsGet(schema, "picture-uri-dark"),
                gsettingsGet(schema, "picture-options"), gsettingsGet(schema, "primary-color")};
    }
    // Compares all four strings, so a restore that misses just the dark picture or the colour
    // still fails the test.
    friend bool operator==(const Background&, const Background&) = default;
};

void setBackground(const char* light, const char* dark, const char* options, const char* colour) {
    run("gsettings", {"set", schema, "picture-uri", light});
    run("gsettings", {"set", schema, "picture-uri-dark", dark});
    run("gsettings", {"set", schema, "picture-options", options});
    run("gsettings", {"set", schema, "primary-color", colour});
}

QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The members build on each other in declaration order: the folder before the defaults, the
// defaults before the settings, and the settings and background before the wallpaper. Each test
// gets a new profile, but the desktop's own settings lie outside the fixture and carry over from
// one test to the next.
struct GnomeWallpaper : ::testing::Test {
    QTemporaryDir folder;
    QTemporaryDir sources;
    UserDefaults defaults{folder.path(), "site.pelm.Pelmlight"};
    Settings settings{defaults};
    linux_desktop::GnomeBackground gnome;
    Wallpaper wallpaper{settings, gnome};

    QString picture(const char* name, Qt::GlobalColor colour) {
        QImage image(32, 20, QImage::Format_RGB32);
        image.fill(colour);
        QString path = sources.path() + QLatin1Char('/') + QString::fromLatin1(name);
        image.save(path, "PNG");
        return path;
    }
    // Turns the callback into a return value: nullopt is success, other text is the error. After
    // 15 seconds without a callback it returns "no answer", so a timeout can't pass for success.
    std::optional<QString> apply(bool dark) {
        // The outer optional says whether the callback ran, the inner one holds its error.
        // Assigning an empty error still fills the outer one, which is what the wait looks for.
        std::optional<std::optional<QString>> result;
        wallpaper.apply(dark, Screens::all().front().frame, [&](std::optional<QString> e) { result = e; });
        waitFor([&] { return result.has_value(); }, 15000);
        return result.value_or(QStringLiteral("no answer"));
    }
};

}  // namespace

TEST_F(GnomeWallpaper, EachModeGetsItsPictureAndRestoringBringsBackBothKeysExactly) {
    // The two pictures differ, and "centered" is not the "zoom" expected later, so swapped or
    // forgotten keys show up in the final comparison.
    setBackground("file:///usr/share/backgrounds/mine-light.png",
                  "file:///usr/share/backgrounds/mine-dark.png", "centered", "#102030");
    const Background before = Background::now();
    // Proves that the setup reached the settings; otherwise the comparison after restoring could
    // hold without meaning anything.
    ASSERT_EQ(before.light, "'file:///usr/share/backgrounds/mine-light.png'");

    ASSERT_TRUE(wallpaper.choose(picture("light.png", Qt::yellow), false));
    ASSERT_TRUE(wallpaper.choose(picture("dark.png", Qt::darkBlue), true));
    const QString lightURI = QUrl::fromLocalFile(*settings.wallpaperPath(false)).toString();
    const QString darkURI = QUrl::fromLocalFile(*settings.wallpaperPath(true)).toString();

    EXPECT_EQ(apply(true), std::nullopt);
    Background shown = Background::now();
    // Dark mode puts its picture under both keys, not just the dark one.
    EXPECT_EQ(shown.light, quoted(darkURI));
    EXPECT_EQ(shown.dark, quoted(darkURI));
    EXPECT_EQ(shown.options, "'zoom'");
    EXPECT_EQ(shown.colour, "'#102030'");
    EXPECT_TRUE(wallpaper.hasOriginal());

    // A second switch before restoring: the saved original must still be the first background, not
    // the dark picture set in between.
    EXPECT_EQ(apply(false), std::nullopt);
    EXPECT_EQ(Background::now().light, quoted(lightURI));

    std::optional<Wallpaper::RestoreResult> result;
    wallpaper.restoreOriginals([&](Wallpaper::RestoreResult r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 15000));
    EXPECT_EQ(result->restored, 1);
    EXPECT_EQ(Background::now(), before);
    EXPECT_FALSE(wallpaper.hasOriginal());
    // The chosen pictures stay for the next switch.
    EXPECT_TRUE(QFile::exists(*settings.wallpaperPath(false)));
    EXPECT_TRUE(QFile::exists(*settings.wallpaperPath(true)));
}

TEST_F(GnomeWallpaper, ABackgroundWithoutAPictureComesBackWithoutOne) {
    setBackground("", "", "none", "#000000");
    const Background before = Background::now();
    ASSERT_TRUE(wallpaper.choose(picture("light.png", Qt::yellow), false));
    EXPECT_EQ(apply(false), std::nullopt);
    // Without a visible change here, the last check would pass even if restoring did nothing.
    EXPECT_NE(Background::now(), before);
    std::optional<Wallpaper::RestoreResult> result;
    wallpaper.restoreOriginals([&](Wallpaper::RestoreResult r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 15000));
    EXPECT_EQ(Background::now(), before);
}

TEST_F(GnomeWallpaper, WithoutTheSettingsThereIsNoSuccess) {
    linux_desktop::GnomeBackground none(QStringLiteral("org.gnome.desktop.nothing-here"));
    Wallpaper without(settings, none);
    ASSERT_TRUE(without.choose(picture("light.png", Qt::yellow), false));
    std::optional<std::optional<QString>> result;
    testing::internal::CaptureStderr();
    without.apply(false, std::nullopt, [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }, 15000));
    const std::string log = testing::internal::GetCapturedStderr();
    // The wait has shown that the callback ran; this tests the inner optional, which must hold an
    // error.
    ASSERT_TRUE(*result);
    EXPECT_TRUE((*result)->contains("keeps no pictures")) << result->value().toStdString();
    EXPECT_NE(log.find("Pelmlight: could not set the wallpaper: "), std::string::npos);
}

TEST_F(GnomeWallpaper, AHungSettingsStoreDoesNotHoldTheMainThreadAndIsNoSuccess) {
    const QString owner = run("gdbus", {"call", "--session", "-d", "org.freedesktop.DBus", "-o", "/", "-m",
                                        "org.freedesktop.DBus.GetConnectionUnixProcessID", "ca.desrt.dconf"});
    // The reply looks like (uint32 1234,): the second word is "1234,)", and stripping the comma
    // and bracket leaves 1234.
    const qint64 pid = owner.section(' ', 1, 1).remove(',').remove(')').toLongLong();
    // Text that is no number parses as 0 and stops the test here. Passed to kill, 0 would signal
    // the test's own process group.
    ASSERT_GT(pid, 0) << owner.toStdString();
    ASSERT_TRUE(wallpaper.choose(picture("light.png", Qt::yellow), false));
    EXPECT_EQ(apply(false), std::nullopt);  // a first change, while the store answers

    ASSERT_TRUE(wallpaper.choose(picture("light2.png", Qt::green), false));
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    // The ticks count only while the main thread's event loop runs, so they show whether the
    // change blocked it.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    testing::internal::CaptureStderr();
    const auto error = apply(false);
    testing::internal::GetCapturedStderr();
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    // The checks wait until the store is running again, because a failed ASSERT leaves the test at
    // once and would keep the store stopped.
    ASSERT_TRUE(error.has_value());
    // This text has to come from the wallpaper code within the 15 seconds; the helper's own
    // timeout would give "no answer" and fail.
    EXPECT_EQ(*error, "the desktop's settings store did not answer");
    // 60 ticks of 50 ms are about 3 seconds in which the main thread kept running while the change
    // was pending.
    EXPECT_GE(ticks, 60);
    // Once it answers again, later changes work.
    waitFor([] { return false; }, 1000);
    EXPECT_EQ(apply(false), std::nullopt);
}
