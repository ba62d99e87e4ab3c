// Wallpapers in the whole program, seen from outside: after each real Dark/Light pull the desktop shows
// the picture chosen for the new mode, the user's own pictures (light and dark) and options are kept from
// before the first change, and restoring them brings back exactly what the user had.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "outside.h"
#include "service_tools.h"

namespace {

constexpr const char* kBackground = "org.gnome.desktop.background";

// The value comes back as GVariant text, a string in its single quotes, so it is compared with
// quoted(...) or a literal such as "'zoom'".
QString background(const char* key) {
    return outside::gsettingsGet(kBackground, key);
}

// ASSERT_EQ returns only from this helper: a key that cannot be set fails the test, yet the caller
// runs on to its next line.
void setBackground(const char* key, const QString& value) {
    ASSERT_EQ(runProgram("gsettings", {"set", kBackground, key, value}).status, 0);
}

// GVariant text puts a string holding a single quote into double quotes instead, so the text given
// here must hold none.
QString quoted(const QString& text) {
    return "'" + text + "'";
}

// What the user had before the program changed anything.
struct UsersBackground {
    // SetUp fills these by position with a braced list, so their order is part of the contract.
    QString light, dark, options, colour;
    void put() const {
        setBackground("picture-uri", light);
        setBackground("picture-uri-dark", dark);
        setBackground("picture-options", options);
        setBackground("primary-color", colour);
    }
    // One differing key of the four makes this false, so a restore that brings back the pictures
    // but not the options or the colour still fails.
    bool shown() const {
        return background("picture-uri") == quoted(light) && background("picture-uri-dark") == quoted(dark) &&
               background("picture-options") == quoted(options) &&
               background("primary-color") == quoted(colour);
    }
};

class WallpaperPull : public LightOnDesktop {
  protected:
    void SetUp() override {
        // The first pull must go to dark: the tests expect the dark picture first, then the light
        // one.
        ASSERT_EQ(
            runProgram("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"}).status,
            0);
        // toString() leaves the space in "my day.png" as it is instead of writing %20. The test
        // thereby also proves that the user's text comes back character for character, not as a
        // newly encoded address.
        user = {
            QUrl::fromLocalFile(desktop::pictureFile(mine.filePath("my day.png"), Qt::yellow)).toString(),
            QUrl::fromLocalFile(desktop::pictureFile(mine.filePath("my night.png"), Qt::darkBlue)).toString(),
            "scaled", "#102030"};
        user.put();
        // The folder is taken from the program's own environment, not from the test's, so the
        // pictures lie in the profile that the program runs with.
        const QString folder = program.environment().value("XDG_DATA_HOME") + "/Pelmlight/Wallpapers";
        chosenLight =
            desktop::pictureFile(folder + "/light-5D2A6C1E-0000-4000-8000-000000000001.png", Qt::white);
        chosenDark =
            desktop::pictureFile(folder + "/dark-5D2A6C1E-0000-4000-8000-000000000002.png", Qt::black);
    }
    void TearDown() override {
        // The program ends before the keys are reset; while running it could still write a picture
        // after the reset.
        if (program.running()) program.terminate();
        program.waitForExit(5000);
        // The results are not checked here, so one failing call does not keep the other keys from
        // being reset.
        runProgram("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"});
        for (const char* key : {"picture-uri", "picture-uri-dark", "picture-options", "primary-color"})
            runProgram("gsettings", {"reset", kBackground, key});
    }
    void startChoosing() {
        // The settings are written before start(), so they are there when the program launches.
        // The two-argument arg() fills %1 and %2 in one pass, so a path holding "%2" stays whole;
        // the paths enter the JSON unescaped and must hold no quote or backslash.
        program.writeFile(program.settingsPath(), QStringLiteral(R"({"PelmDoes": ["darkLight"],
            "WallpaperLight": "%1", "WallpaperDark": "%2"})")
                                                      .arg(chosenLight, chosenDark)
                                                      .toUtf8());
        start();
    }
    static bool backgroundBecomes(const QString& path) {
        // Unlike the user's addresses in SetUp, the program's are expected fully encoded: a space
        // would have to appear as %20.
        const QString uri = quoted(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        // Both keys must name the picture, since the desktop reads one or the other depending on
        // its colour scheme.
        return outside::waitFor(
            [&] { return background("picture-uri") == uri && background("picture-uri-dark") == uri; }, 5000);
    }

    // The folder is deleted with the fixture, after TearDown has reset the keys that point into
    // it.
    QTemporaryDir mine;
    UsersBackground user;
    QString chosenLight, chosenDark;
};

}  // namespace

TEST_F(WallpaperPull, EachPullShowsThePictureOfTheNewModeAndRestoringBringsBackExactlyTheUsersOwn) {
    startChoosing();
    pullThatCounts();
    EXPECT_TRUE(backgroundBecomes(chosenDark)) << background("picture-uri").toStdString();
    // The user had "scaled", so this shows that the options changed too and that the restore below
    // has something to bring back.
    EXPECT_EQ(background("picture-options"), "'zoom'");
    desktop::settle(2000);
    pullThatCounts();
    EXPECT_TRUE(backgroundBecomes(chosenLight)) << background("picture-uri").toStdString();
    // The wait comes before the count, so that an unwanted late pull would show up in it.
    desktop::settle(1500);
    EXPECT_EQ(pulls(), 2);

    // The user's pictures were kept once, from before the first change, never the program's own.
    const pelm::ValueDict saved = program.settingsFile();
    // These checks are ASSERTs because the at() calls and pointers after them rely on each step:
    // an absent key would throw, and a value of another kind gives a null dict().
    ASSERT_TRUE(saved.count("WallpaperOriginal"));
    const auto* entries = saved.at("WallpaperOriginal").dict();
    ASSERT_TRUE(entries && entries->count("gnome"));
    const auto* entry = entries->at("gnome").dict();
    ASSERT_TRUE(entry && entry->count("url") && entry->count("darkURL"));
    // A value that is not text becomes an empty string here, which fails the comparison instead of
    // dereferencing null.
    EXPECT_EQ(entry->at("url").text() ? *entry->at("url").text() : QString(), user.light);
    EXPECT_EQ(entry->at("darkURL").text() ? *entry->at("darkURL").text() : QString(), user.dark);
    // The program must be gone before the helper restores, or two processes would work on the same
    // settings file and desktop keys.
    program.terminate();
    program.waitForExit(5000);
    ASSERT_FALSE(program.running()) << program.errors().toStdString();

    // Restoring, as another process of the program does it with the same profile, gives back both
    // pictures and the options.
    const Ran restored = runProgram(PELM_SERVICE_HELPER, {"restore"}, 10000, program.environment());
    // A helper that does not start, or runs past its 10000 ms, leaves the output empty and so
    // fails here as well.
    EXPECT_EQ(restored.output.trimmed(), "restored 1 failed 0 waiting 0") << restored.errors.toStdString();
    // Restoring uses up the saved pictures but leaves the user's choices in the settings.
    EXPECT_FALSE(program.settingsFile().count("WallpaperOriginal"));
    EXPECT_TRUE(program.settingsFile().count("WallpaperDark"));
    EXPECT_TRUE(user.shown()) << background("picture-uri").toStdString() << " "
                              << background("picture-uri-dark").toStdString();
    // The chosen pictures stay for the next pull.
    EXPECT_TRUE(QFile::exists(chosenLight));
    EXPECT_TRUE(QFile::exists(chosenDark));
}

TEST_F(WallpaperPull, APictureTheDesktopRefusesIsLoggedNeverASuccessAndTheUsersStaysSaved) {
    QTemporaryDir folder;
    // The locked value is the one the user already has, so reading the key gives the same picture
    // with or without the lock. It is passed quoted because the keyfile takes GVariant text.
    const QString profile =
        lockedDconfProfile(folder.path(), "/org/gnome/desktop/background/picture-uri", quoted(user.light));
    ASSERT_FALSE(profile.isEmpty());
    // This has to come before startChoosing(), as a process gets its environment when it starts.
    // Only the program sees the lock; the test's own gsettings calls keep the ordinary profile.
    program.environment().insert("DCONF_PROFILE", profile);
    startChoosing();
    pullThatCounts();
    // The mode switched; the picture could not follow, and says why.
    EXPECT_TRUE(outside::waitFor(
        [] {
            return outside::gsettingsGet("org.gnome.desktop.interface", "color-scheme") == "'prefer-dark'";
        },
        3000));
    EXPECT_TRUE(desktop::waitUntil(
        [&] {
            return program.errors().contains(
                "Pelmlight: could not set the wallpaper: the setting picture-uri is locked");
        },
        6000))
        << program.errors().toStdString();
    // Only picture-uri is locked, yet all four keys must be unchanged: a refused picture may not
    // leave the dark picture, the options or the colour half switched.
    EXPECT_TRUE(user.shown());
    const pelm::ValueDict saved = program.settingsFile();
    ASSERT_TRUE(saved.count("WallpaperOriginal"));
    EXPECT_TRUE(saved.at("WallpaperOriginal").dict()->count("gnome"));
}
