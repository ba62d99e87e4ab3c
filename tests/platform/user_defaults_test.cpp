/*
 * Checks how settings survive on disk: ordinary saves, two writers, damaged content, links, pipes,
 * full or unwritable places and sudden kills. Most tests prepare a file, let a UserDefaults object
 * live in an inner scope so that its destruction saves what is pending, and then read the file
 * without that class. Messages are checked by catching the process's standard error around that
 * scope. The order matters: the object has to be gone before the log and the file are judged.
 */
#include "platform/user_defaults.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <random>

using namespace pelm;

namespace {

// Reads the file without UserDefaults, so that a test sees the disk and not the object's memory. A
// file that is absent, broken or not an object gives an empty dictionary.
ValueDict fileContents(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    auto parsed = parseJsonObject(f.readAll());
    auto* dict = std::get_if<ValueDict>(&parsed);
    return dict ? *dict : ValueDict{};
}

// Returns void because ASSERT_TRUE needs that; a failure leaves this helper but does not stop the
// calling test.
void writeRaw(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Redirects descriptor 2 itself, so it catches output of the whole process, including writes that
// go past stdio. finish() is to be called exactly once: it puts the old stderr back, closes the
// file and hands over the text.
class StderrCapture {
  public:
    StderrCapture() {
        // Text buffered before the capture belongs to the old stderr and must leave before the
        // switch.
        std::fflush(stderr);
        saved_ = dup(2);
        file_ = std::tmpfile();
        dup2(fileno(file_), 2);
    }
    std::string finish() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        // Both descriptors share one file position, which the captured writes left at the end;
        // without the rewind nothing would be read.
        std::rewind(file_);
        std::string out;
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) out.append(buffer, n);
        std::fclose(file_);
        return out;
    }

  private:
    int saved_;
    std::FILE* file_;
};

// Counts line ends, so a last line without one is not included.
int lineCount(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

}  // namespace

TEST(UserDefaults, ChangesReachTheFileAndRegisteredDefaultsNever) {
    QTemporaryDir dir;
    {
        UserDefaults d(dir.path(), "site.pelm.Pelmlight");
        d.registerDefaults({{"SoundOn", Value(true)}, {"RestingOpacity", Value(0.5)}});
        EXPECT_TRUE(d.boolValue("SoundOn"));
        EXPECT_EQ(d.doubleValue("RestingOpacity"), 0.5);
        d.set("LastRunBuild", Value(21));
        // A whole number stored as a double: it must come back as a double, while the 21 above
        // stays an integer.
        d.set("SizePercent", Value(100.0));
        d.set("Gone", Value("x"));
        d.remove("Gone");
        d.synchronize();
        const ValueDict onDisk = fileContents(d.filePath());
        EXPECT_EQ(onDisk, (ValueDict{{"LastRunBuild", Value(21)}, {"SizePercent", Value(100.0)}}));
    }
    // A fresh object knows only what the file holds, so registered defaults, which were given to
    // the first object alone, are absent here.
    UserDefaults again(dir.path(), "site.pelm.Pelmlight");
    EXPECT_TRUE(again.value("LastRunBuild")->isInteger());
    EXPECT_TRUE(again.value("SizePercent")->isDouble());
    EXPECT_FALSE(again.contains("SoundOn"));
}

TEST(UserDefaults, AWriteChangesOnlyItsOwnKeysWhenAnotherProcessWroteMeanwhile) {
    QTemporaryDir dir;
    UserDefaults ours(dir.path(), "domain");
    // Saved at once so that this change is no longer pending. The later save must carry ClickMode
    // alone and not bring "00-edison" back.
    ours.set("Design", Value("00-edison"));
    ours.synchronize();
    {
        // Another process (a test run) starts from the same file and writes keys of its own.
        UserDefaults theirs(dir.path(), "domain");
        theirs.set("Swing", Value("loose"));
        theirs.remove("Design");
        theirs.set("Design", Value("02-bauble"));
    }
    // `ours` last saved before the other object wrote, so a save of its whole memory would lose
    // Swing. The save has to merge its own change into what the file holds now.
    ours.set("ClickMode", Value(true));
    ours.synchronize();
    const ValueDict onDisk = fileContents(ours.filePath());
    EXPECT_EQ(onDisk.at("Swing"), Value("loose"));
    EXPECT_EQ(onDisk.at("ClickMode"), Value(true));
    EXPECT_EQ(onDisk.at("Design"), Value("02-bauble"));  // not ours to put back
}

TEST(UserDefaults, AFileWithANumberTooLargeToHoldStillReadsAfterAWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("domain.json");
    // 1e999 is valid JSON but far above the largest double, about 1.8e308. The entry must stay in
    // place without a number, and must not make the whole file count as damaged.
    writeRaw(path, R"({"Design": "02-bauble", "CordOffsetFromRight": 1e999})");
    {
        UserDefaults d(dir.path(), "domain");
        d.set("ClickMode", Value(true));
    }
    // This reads the file as the first object rewrote it, so the oversized number has to survive
    // writing as well as reading.
    UserDefaults again(dir.path(), "domain");
    EXPECT_EQ(again.value("Design"), Value("02-bauble"));
    EXPECT_EQ(again.value("ClickMode"), Value(true));
    EXPECT_EQ(again.value("CordOffsetFromRight")->number(), std::nullopt);
    EXPECT_FALSE(QDir(dir.path()).entryList().join(' ').contains("damaged"));
}

TEST(UserDefaults, ADamagedFileIsSetAsideNeverOverwrittenAndTheProgramStartsAfresh) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/domain.json";
    // Three kinds of damage: JSON cut short, valid JSON that is not an object, and raw bytes. The
    // explicit length 2 is needed because the last one starts with a zero byte, which would
    // otherwise end the string at once.
    for (const QByteArray& damage :
         {QByteArray("{\"Design\": \"00-ed"), QByteArray("[1, 2]"), QByteArray("\x00\x01", 2)}) {
        writeRaw(path, damage);
        // Starts before the object is made and ends after it is destroyed, so the single line
        // allowed covers both loading and saving.
        StderrCapture capture;
        std::optional<QString> asidePath;
        {
            UserDefaults d(dir.path(), "domain");
            EXPECT_TRUE(d.persistentDomain().empty());
            d.set("Design", Value("02-bauble"));
        }
        const std::string log = capture.finish();
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_NE(log.find("set aside"), std::string::npos) << log;
        // The path now holds a good file, which the next round overwrites with new damage; that is
        // why three rounds leave three copies set aside.
        EXPECT_EQ(fileContents(path).at("Design"), Value("02-bauble"));
    }
    // Each damaged file is kept whole under a name of its own.
    QFile first(path + ".damaged"), second(path + ".damaged-1"), third(path + ".damaged-2");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly) &&
                third.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("{\"Design\": \"00-ed"));
    EXPECT_EQ(second.readAll(), QByteArray("[1, 2]"));
    EXPECT_EQ(third.readAll(), QByteArray("\x00\x01", 2));
}

TEST(UserDefaults, AValueThatDoesNotReadCostsOnlyItself) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/domain.json";
    // One file with several faults: a byte order mark in front, a null, a text with the byte 0xff,
    // a null inside a dictionary, and arrays nested 100 deep. Design and ClickMode stand beside
    // them and must still read.
    const QByteArray original =
        QByteArray("\xEF\xBB\xBF{\"Design\": \"03-oiri\", \"ClickMode\": true, ") +
        "\"Gone\": null, \"Foreign\": \"\xff\", \"CordLengths\": {\"00-edison\": 30, " +
        "\"02-bauble\": null}, \"Deep\": " + QByteArray(100, '[') + QByteArray(100, ']') + "}";
    writeRaw(path, original);
    StderrCapture capture;
    {
        UserDefaults d(dir.path(), "domain");
        EXPECT_EQ(d.textValue("Design"), "03-oiri");
        EXPECT_TRUE(d.boolValue("ClickMode"));
        // Only the null inside the dictionary is dropped; its neighbour 30 stays.
        EXPECT_EQ(d.value("CordLengths"), Value(ValueDict{{"00-edison", Value(30)}}));
        EXPECT_FALSE(d.contains("Gone") || d.contains("Foreign"));
        d.set("SoundOn", Value(false));
    }
    const std::string log = capture.finish();
    EXPECT_EQ(lineCount(log), 2) << log;
    // Nested places are named by a path with slashes, so `CordLengths/02-bauble` is the null
    // inside CordLengths.
    for (const char* named : {"left out", "Gone (null", "Foreign (a text that is not UTF-8)",
                              "CordLengths/02-bauble", "Deep/0", "kept as"})
        EXPECT_NE(log.find(named), std::string::npos) << named << " in " << log;

    // The file keeps what reads, with the change; the file as it was is kept whole beside it.
    const ValueDict onDisk = fileContents(path);
    EXPECT_EQ(onDisk.at("Design"), Value("03-oiri"));
    EXPECT_EQ(onDisk.at("SoundOn"), Value(false));
    EXPECT_FALSE(onDisk.contains("Gone"));
    QFile aside(path + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), original);

    // The next launch finds nothing to leave out, and keeps no second copy.
    StderrCapture quiet;
    {
        // The first object's save already wrote a file without the unreadable values, so this one
        // must neither log nor set anything aside.
        UserDefaults d(dir.path(), "domain");
        d.set("SoundOn", Value(true));
    }
    EXPECT_EQ(quiet.finish(), "");
    EXPECT_FALSE(QFile::exists(path + ".damaged-1"));
}

TEST(UserDefaults, ASettingsFileThatIsALinkStaysALinkToItsFile) {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/dotfiles");
    const QString target = dir.path() + "/dotfiles/pelmlight.json";
    writeRaw(target, R"({"Design": "03-oiri"})");
    // Mode 0600 is set so that the check below can tell whether saving keeps the target's
    // permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    const QString path = dir.path() + "/config/domain.json";
    QDir().mkpath(dir.path() + "/config");
    // A relative link is resolved from the folder it lies in, here `config`, so `../dotfiles`
    // leads to the target.
    ASSERT_EQ(::symlink("../dotfiles/pelmlight.json", QFile::encodeName(path).constData()), 0);
    {
        UserDefaults d(dir.path() + "/config", "domain");
        EXPECT_EQ(d.textValue("Design"), "03-oiri");
        d.set("ClickMode", Value(true));
    }
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(fileContents(target), (ValueDict{{"Design", Value("03-oiri")}, {"ClickMode", Value(true)}}));
    // Qt reports 0600 twice over, as the owner's rights and as those of the current user, who owns
    // the file here.
    EXPECT_EQ(QFileInfo(target).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser);

    // A damaged file behind the link is set aside where it is, and the link leads to the new one.
    writeRaw(target, "{\"Design\": \"03-oi");
    StderrCapture capture;
    {
        UserDefaults d(dir.path() + "/config", "domain");
        d.set("Design", Value("02-bauble"));
    }
    capture.finish();
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(fileContents(path).at("Design"), Value("02-bauble"));
    QFile aside(target + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"Design\": \"03-oi"));
    // Beside the link there may be only the lock file: temporary and set-aside files belong in the
    // target's folder.
    EXPECT_EQ(QDir(dir.path() + "/config")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{".domain.lock", "domain.json"}));
}

TEST(UserDefaults, APipeAtThePathIsNeitherReadNorReplaced) {
    QTemporaryDir dir;
    const QByteArray pipe = QFile::encodeName(dir.path() + "/domain.json");
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    StderrCapture capture;
    // Opening a pipe for reading blocks until a writer comes. The object is made on another thread
    // so that such a wait becomes a failure after ten seconds and not a test that hangs.
    auto made =
        std::async(std::launch::async, [&] { return std::make_unique<UserDefaults>(dir.path(), "domain"); });
    if (made.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // A writer lets the held read go, so that the test ends.
        ::close(::open(pipe.constData(), O_WRONLY | O_NONBLOCK));
        FAIL() << "reading the settings waits on the pipe";
    }
    auto defaults = made.get();
    defaults->set("Design", Value("02-bauble"));
    defaults->synchronize();
    EXPECT_EQ(defaults->textValue("Design"), "02-bauble");  // the program goes on with what it knows
    // Destroyed before the capture ends, so that anything logged by a last save is counted too.
    defaults.reset();
    const std::string log = capture.finish();
    EXPECT_EQ(lineCount(log), 2) << log;
    EXPECT_NE(log.find("not a regular file"), std::string::npos) << log;
    // lstat looks at the path itself, which must still be the pipe and not a regular file put in
    // its place.
    struct stat status {};
    ASSERT_EQ(::lstat(pipe.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(UserDefaults, AnUnwritableFolderKeepsTheOldFileLogsOnceAndCatchesUpLater) {
    QTemporaryDir dir;
    // A file where the folder should be stops even root.
    const QString blocked = dir.path() + "/blocked";
    writeRaw(blocked, "not a folder");
    StderrCapture capture;
    {
        // The parent is a regular file, so the folder cannot be made and both synchronize() calls
        // fail. The log may still hold just one line.
        UserDefaults d(blocked + "/pelmlight", "domain");
        d.set("A", Value(1));
        d.synchronize();
        d.set("B", Value(2));
        d.synchronize();
        EXPECT_EQ(d.value("B"), Value(2));  // the program goes on with what it knows
    }
    const std::string log = capture.finish();
    EXPECT_EQ(lineCount(log), 1) << log;
    EXPECT_NE(log.find("cannot save the settings"), std::string::npos) << log;
}

TEST(UserDefaults, AFullDiskKeepsTheOldFile) {
    if (geteuid() != 0) GTEST_SKIP() << "making a small disk needs root";
    QTemporaryDir dir;
    const QString mountPoint = dir.path() + "/small";
    QDir().mkpath(mountPoint);
    // A file system of 16 KiB, so that the space runs out without touching the real disk.
    if (mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    {
        UserDefaults d(mountPoint, "domain");
        d.set("Design", Value("00-edison"));
        d.synchronize();
        // The exact bytes after the first good save; the failed one must leave them untouched.
        const QByteArray before = [&] {
            QFile f(d.filePath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        StderrCapture capture;
        // 65536 characters cannot fit into 16384 bytes, so writing the new content has to fail
        // partway.
        d.set("Huge", Value(QString(qsizetype{64} * 1024, 'x')));
        d.synchronize();
        const std::string log = capture.finish();
        QFile f(d.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_NE(log.find("No space left"), std::string::npos) << log;
        // The filter picks names containing `.domain.json.`, so an unfinished temporary file left
        // behind by the failed save would be counted.
        EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).filter(".domain.json.").size(), 0);
    }
    // The inner scope has ended, so the object no longer holds files open there that would keep
    // the mount busy.
    umount(mountPoint.toLocal8Bit().constData());
}

TEST(UserDefaults, AKillAtAnyMomentLeavesTheOldFileOrTheNewOne) {
    QTemporaryDir dir;
    // A fixed seed gives the same delays on each run, though the moment the kill lands still
    // depends on scheduling.
    std::mt19937 random(7);
    int seenWhole = 0;
    for (int round = 0; round < 30; ++round) {
        QProcess writer;
        writer.start(PELM_DEFAULTS_WRITER, {dir.path()});
        ASSERT_TRUE(writer.waitForStarted());
        ASSERT_TRUE(writer.waitForReadyRead(5000));  // it has begun writing
        // Up to 20000 microseconds, or 20 ms, so that the kills fall at different points of the
        // writer's work.
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up. The folder
        // is shared by the rounds, so each writer also starts from what a killed one left.
        kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        writer.waitForFinished();
        QFile f(dir.path() + "/domain.json");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        auto parsed = parseJsonObject(f.readAll());
        ASSERT_TRUE(std::holds_alternative<ValueDict>(parsed)) << "round " << round;
        // Counter and Copy would differ if parts of two saves were mixed, and 20000 characters of
        // padding would come up short if a save were cut.
        const ValueDict& pair = *std::get<ValueDict>(parsed).at("Pair").dict();
        // Every write is whole: the counter and its copy always agree, and the padding is all there.
        ASSERT_EQ(pair.at("Counter"), pair.at("Copy")) << "round " << round;
        ASSERT_EQ(std::get<ValueDict>(parsed).at("Padding").text()->size(), 20000) << "round " << round;
        ++seenWhole;
    }
    EXPECT_EQ(seenWhole, 30);
}
