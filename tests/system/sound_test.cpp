/*
 * Checks how sound files are found and played, against an output that logs calls. Each fixture
 * test starts with a temporary bundle of empty files, sound switched on, flicker choice "b" and
 * one Sound. Playing and warming up hand their work to a background player, so these tests read
 * the log through calls(), which waits for that work first. The lookup test asks url() directly,
 * and the timing tests capture standard output around a single play.
 */
#include "system/sound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fakes.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

// Members are built in this order: settings needs defaults, and sound, made last in the
// constructor, uses settings, output and bundle. They are destroyed in reverse, so sound ends
// before what it uses.
struct Sounds : ::testing::Test {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("config")), QStringLiteral("sounds")};
    Settings settings{defaults};
    fakes::AudioOutput output;
    Bundle bundle{folder.path()};
    std::unique_ptr<Sound> sound;

    Sounds() {
        for (const char* file : {"Sounds/pull.wav", "pull.aiff", "Sounds/slot-ding.mp3", "flickerB.wav",
                                 "Sounds/flickerA.caf", "broken.wav"})
            touch(QString::fromLatin1(file));
        defaults.set(keys::SoundOn, true);
        defaults.set(keys::FlickerSound, "b");
        sound = std::make_unique<Sound>(settings, output, bundle);
    }
    // Makes an empty file, which is enough for a lookup by name. A failed ASSERT marks the test
    // failed but returns from touch() alone; the caller goes on.
    void touch(const QString& relative) {
        const QString path = bundle.resourcePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString path(const char* relative) const { return bundle.resourcePath(QString::fromLatin1(relative)); }
    std::vector<QString> calls() {
        // The log is complete only once the queue has run dry; reading earlier could miss the last
        // entries.
        sound->player().waitUntilIdle();
        return output.calls();
    }
};

}  // namespace

TEST_F(Sounds, FilesAreFoundByExtensionFirstThenFolderAndOnlyOnce) {
    EXPECT_EQ(sound->url("pull"), path("Sounds/pull.wav"))
        << "a wav file in Sounds before an aiff file on top";
    EXPECT_EQ(sound->url("slot-ding"), path("Sounds/slot-ding.mp3"));
    EXPECT_FALSE(sound->url("nothing"));
    touch(QStringLiteral("nothing.wav"));
    EXPECT_FALSE(sound->url("nothing")) << "looked for once per run";
    // With the file gone from disk, the same answer can only come from memory.
    QFile::remove(path("Sounds/pull.wav"));
    EXPECT_EQ(sound->url("pull"), path("Sounds/pull.wav")) << "found once per run";
}

TEST_F(Sounds, OnePlayerPerFileRestartsItAndPlaysComeInOrder) {
    int handed = 0;
    sound->onPlay = [&] { ++handed; };
    sound->play(Sound::Kind::pull);
    sound->play(Sound::Kind::flicker);
    sound->play(Sound::Kind::pull);
    sound->play(Sound::Kind::slotDing);
    const QString pull = path("Sounds/pull.wav"), flicker = path("flickerB.wav"),
                  ding = path("Sounds/slot-ding.mp3");
    // Three files at four entries each, plus a lone "play" for the second pull, make 13: a known
    // player is neither made nor prepared again.
    EXPECT_EQ(calls(), (std::vector<QString>{
                           "make " + pull,
                           "volume 1 " + pull,
                           "prepare " + pull,
                           "play " + pull,
                           "make " + flicker,
                           "volume 1 " + flicker,
                           "prepare " + flicker,
                           "play " + flicker,
                           "play " + pull,
                           "make " + ding,
                           "volume 1 " + ding,
                           "prepare " + ding,
                           "play " + ding,
                       }));
    EXPECT_EQ(handed, 4);
}

TEST_F(Sounds, WithSoundOffNothingIsLookedUpPlayedOrTimed) {
    defaults.set(keys::SoundOn, false);
    // The switch is global, so it is put back below, or later tests would print too. It is on here
    // to show that a muted play prints no measurement either.
    measureSoundTiming = true;
    int handed = 0;
    sound->onPlay = [&] { ++handed; };
    ::testing::internal::CaptureStdout();
    sound->play(Sound::Kind::pull);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    measureSoundTiming = false;
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(printed, "");
}

TEST_F(Sounds, TheMeasurementSaysHowLongTheMainThreadWasHeld) {
    measureSoundTiming = true;
    ::testing::internal::CaptureStdout();
    sound->play(Sound::Kind::slotDing);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    measureSoundTiming = false;
    // The whole output must be one line with one decimal, such as "0.3 ms". The figure itself is
    // not checked, since it depends on the machine.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Pelmlight measure: slotDing sound: main thread busy \\d+\\.\\d ms\\n$"))
                    .match(QString::fromStdString(printed))
                    .hasMatch())
        << printed;
}

TEST_F(Sounds, TheWarmUpReadiesThePullAndTheChosenFlickerSound) {
    sound->warmUp();
    const QString pull = path("Sounds/pull.wav"), flicker = path("flickerB.wav");
    // There is no "play" entry: warming up stops after preparing, and slot-ding gets no player
    // yet.
    EXPECT_EQ(calls(),
              (std::vector<QString>{"make " + pull, "volume 1 " + pull, "prepare " + pull, "make " + flicker,
                                    "volume 1 " + flicker, "prepare " + flicker}));
    // A flicker sound chosen after the warm-up gets its player at its first play.
    defaults.set(keys::FlickerSound, "a");
    sound->play(Sound::Kind::flicker);
    EXPECT_EQ(calls().back(), "play " + path("Sounds/flickerA.caf"));
}

TEST_F(Sounds, AFileThatIsNoSoundStaysSilentAndIsTriedAgain) {
    BackgroundPlayer player(output);
    // A player of its own on the fixture's output; the fixture's Sound is not used here.
    player.play(path("broken.wav"));
    player.play(path("broken.wav"));
    player.waitUntilIdle();
    // Two "make" entries and nothing after either: a failed make is not remembered, unlike a
    // missed lookup in url().
    EXPECT_EQ(output.calls(),
              (std::vector<QString>{"make " + path("broken.wav"), "make " + path("broken.wav")}));
}
