// The real updater against servers on this computer: a signed newer build is installed in one step; every
// bad input ends in an error, with the installed bundle untouched and nothing left beside it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <random>

#include "platform/update_feed.h"
#include "updater_rig.h"

using namespace pelm;
using Ending = LoopbackServer::Ending;

namespace {

// The fixed seed gives the same bytes on each run. Random bytes hardly compress, so an archive
// holding them stays about as large as they are, which the cases that cut, stall or fill a disk
// depend on.
QByteArray randomBytes(int size) {
    std::mt19937 random(5);
    QByteArray bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A bundle whose one resource is `payload`, packed.
QByteArray archiveWith(UpdaterRig& rig, std::int64_t build, const QByteArray& payload) {
    QTemporaryDir source;
    writeBundle(source.filePath("b"), build, rig.keys.publicBase64(), 0);
    writeFile(source.filePath("b/resources/payload"), payload);
    return makeArchive(entriesOf(source.filePath("b")));
}

// What the bundle's program says when it is started: its build.
QString startedBuild(const QString& bundleFolder) {
    QProcess program;
    program.start(bundleFolder + "/pelmlight", QStringList());
    // A program that cannot be started and one that hangs for five seconds both give this text,
    // which fails the comparison with the expected build and shows up in the test's message.
    if (!program.waitForFinished(5000)) return "did not start";
    return QString::fromUtf8(program.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST(NetworkUpdater, ASignedNewerBuildIsInstalledInOneStepAndRelaunched) {
    ManualClock clock;
    // The clock objects are declared before the rig, so they are destroyed after it and the
    // updater does not outlive the clock.
    ScopedClock scoped(clock);
    UpdaterRig rig;
    QTemporaryDir expected;
    // The new bundle is written to a folder of its own and the archive is made from that folder,
    // so the installed result can be compared with it file by file.
    writeBundle(expected.filePath("b"), 22, rig.keys.publicBase64(), 40, 5000);
    rig.offer(makeArchive(entriesOf(expected.filePath("b"))), 22);
    ASSERT_FALSE(rig.start());
    rig.updater().checkForUpdates();
    ASSERT_TRUE(rig.waitForStep("installed")) << rig.driver.steps.join(", ").toStdString();
    // The whole list is compared, so an extra, missing or swapped step fails too. The driver
    // accepts the found update by itself here; a test that wants to answer by hand turns
    // installWhenFound off.
    EXPECT_EQ(rig.driver.steps, QStringList({"user check", "found 22", "download", "unpack", "ready",
                                             "installing", "installed"}));
    EXPECT_EQ(snapshot(rig.bundleFolder()), snapshot(expected.filePath("b")));
    ASSERT_TRUE(rig.relaunched);
    EXPECT_EQ(rig.relaunched->first, rig.bundleFolder() + "/pelmlight");
    EXPECT_EQ(rig.relaunched->second, QStringList({"--welcome"}));
    // The working folder may still be on its way out when "installed" is reported, so this waits
    // for it to go instead of looking once.
    EXPECT_TRUE(spinUntil([&] { return rig.leftBeside().isEmpty(); }))
        << rig.leftBeside().join(' ').toStdString();
}

TEST(NetworkUpdater, ABundleReachedThroughALinkedFolderIsUpdatedInItsRealPlace) {
    // Some systems keep homes behind a link (/home pointing into /var, say).
    ManualClock clock;
    ScopedClock scoped(clock);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("var/home/apps"));
    ASSERT_TRUE(QFile::link(dir.filePath("var/home"), dir.filePath("home")));
    // The path goes through the link: home/apps/pelmlight is really var/home/apps/pelmlight. The
    // rig and the later checks all use the linked form.
    const QString folder = dir.filePath("home/apps/pelmlight");
    UpdaterRig rig(std::nullopt, folder);
    writeBundle(folder, UpdaterRig::kInstalledBuild, rig.keys.publicBase64());
    rig.offer(rig.bundleArchive(22), 22);
    ASSERT_FALSE(rig.start());
    rig.updater().checkForUpdates();
    ASSERT_TRUE(rig.waitForStep("installed")) << rig.driver.steps.join(", ").toStdString() << ": "
                                              << rig.driver.lastError.value_or("").toStdString();
    EXPECT_EQ(Bundle(folder).info("CFBundleVersion"), Value("22"));
    EXPECT_TRUE(QFileInfo(dir.filePath("home")).isSymLink()) << "the link stays as it was";
    EXPECT_TRUE(spinUntil([&] { return rig.leftBeside().isEmpty(); }))
        << rig.leftBeside().join(' ').toStdString();
}

TEST(NetworkUpdater, AnOlderOrTheSameBuildIsNoUpdate) {
    // The installed build is 21, so 20 tries an older one and 21 the boundary, where an equal
    // build must not count as newer.
    for (std::int64_t build : {20, 21}) {
        ManualClock clock;
        ScopedClock scoped(clock);
        UpdaterRig rig;
        rig.offer(rig.bundleArchive(build), build);
        const auto before = snapshot(rig.bundleFolder());
        ASSERT_FALSE(rig.start());
        rig.updater().checkInBackground();
        ASSERT_TRUE(rig.waitForStep("dismiss")) << build;
        EXPECT_EQ(rig.driver.steps, QStringList({"none", "dismiss"})) << build;
        // No request for the archive means that the feed's build number alone settled the matter,
        // before any download.
        EXPECT_EQ(rig.server.requests(QStringLiteral("/Pelmlight-%1.tar.gz").arg(build)), 0);
        EXPECT_EQ(snapshot(rig.bundleFolder()), before);
    }
}

TEST(NetworkUpdater, BadInputEndsInAnErrorAndLeavesTheProgramWhole) {
    // One way for an update to go wrong. The function sets up the server, and the reason is a
    // regular expression searched for in the error, so "Connection closed|cut short" accepts
    // either wording.
    struct Case {
        const char* name;
        const char* reason;  // a pattern in the error
        std::function<void(UpdaterRig&)> serve;
        // A stalling server: the path it stalls on; the clock moves past the stall limit once it has.
        const char* stallsOn = nullptr;
    };
    const QByteArray payload = randomBytes(200000);
    const Case cases[] = {
        {"a feed signed by another key", "signature does not match",
         [](UpdaterRig& r) {
             const QByteArray archive = r.bundleArchive(22);
             // This puts up a good feed and archive; the next call then replaces only the feed.
             // The order matters, as a later offer would put the good feed back. The item
             // describes the archive truthfully, so the signing key is the only thing wrong.
             r.offer(archive, 22);
             r.server.answer("/feed.json",
                             {writeUpdateFeed(itemFor(archive, 22, r.server.url("/Pelmlight-22.tar.gz")),
                                              "site.pelm.Pelmlight", UpdateKeys::make().secretKey)});
         }},
        {"a feed without a signature", "no signature",
         [](UpdaterRig& r) {
             r.offer(r.bundleArchive(22), 22);
             r.server.answer("/feed.json", {R"({"build": 22, "version": "1.22", "archive": ")" +
                                            r.server.url("/Pelmlight-22.tar.gz").toEncoded() +
                                            R"(", "length": 10, "sha256": ")" + QByteArray(64, '0') + "\"}"});
         }},
        {"a malformed feed", "not a JSON object",
         [](UpdaterRig& r) { r.server.answer("/feed.json", {"{\"build\": 22, \"vers"}); }},
        {"no feed there", "cannot reach",
         [](UpdaterRig& r) {
             r.server.answer("/feed.json", {"gone", 404});
         }},
        {"a feed without end", "larger than a feed may be",
         [](UpdaterRig& r) {
             // An endless answer carries no Content-Length, so the client cannot refuse it from
             // the head. It has to count what arrives and stop at its own limit.
             r.server.answer("/feed.json", {"", 200, Ending::endless});
         }},
        {"a feed server that stalls", "stopped sending",
         [](UpdaterRig& r) {
             // Sends the five bytes {"bui and then holds the connection open, while the head
             // announces all 13.
             r.server.answer("/feed.json", {"{\"build\": 22,", 200, Ending::stall, 5});
         },
         "/feed.json"},
        {"a changed byte in the archive", "does not match its signature",
         [](UpdaterRig& r) {
             QByteArray archive = r.bundleArchive(22);
             QByteArray changed = archive;
             // Flipping the lowest bit always changes the byte and leaves the length alone, so a
             // check of the size could not notice it. The feed is made from the unchanged archive,
             // and the server sends the changed one.
             changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 1);
             r.offer(archive, 22, {changed});
         }},
        {"a download cut short", "Connection closed|cut short",
         [&](UpdaterRig& r) {
             const QByteArray archive = archiveWith(r, 22, payload);
             // The head announces the whole archive and the connection closes at half of it, so
             // the network layer itself can report the loss.
             r.offer(archive, 22, {archive, 200, Ending::cut, archive.size() / 2});
         }},
        {"a download cut short without a length", "cut short",
         [&](UpdaterRig& r) {
             const QByteArray archive = archiveWith(r, 22, payload);
             // The last value leaves out Content-Length. For HTTP the close is then an ordinary
             // end of the body, and only the length given in the feed shows that half is missing.
             r.offer(archive, 22, {archive, 200, Ending::cut, archive.size() / 2, false});
         }},
        {"a download without end", "longer than announced",
         [](UpdaterRig& r) {
             // The feed gives the length of a real archive, but the server sends 4096 bytes of x
             // and then spaces without announcing a length. The updater has to stop once the
             // feed's length is passed, not at the end of the answer.
             r.offer(r.bundleArchive(22), 22, {QByteArray(4096, 'x'), 200, Ending::endless});
         }},
        {"an archive server that stalls", "stopped sending",
         [&](UpdaterRig& r) {
             const QByteArray archive = archiveWith(r, 22, payload);
             r.offer(archive, 22, {archive, 200, Ending::stall, 1000});
         },
         "/Pelmlight-22.tar.gz"},
        {"an archive over plain http from elsewhere", "over https",
         [](UpdaterRig& r) {
             // The feed is signed with the right key and describes a real archive, so the
             // archive's address is the only ground for refusal.
             const QByteArray archive = r.bundleArchive(22);
             r.server.answer("/feed.json",
                             {writeUpdateFeed(itemFor(archive, 22, QUrl("http://pelmlight.example/22.tgz")),
                                              "site.pelm.Pelmlight", r.keys.secretKey)});
         }},
        {"an archive that climbs out", "outside its folder",
         [](UpdaterRig& r) {
             // The name goes down one folder and up three, which ends two levels above the folder
             // being unpacked into. The loop below looks for the escaped file in the rig's
             // directory.
             r.offer(makeArchive({{"Pelmlight/../../../escaped", "x"}}), 22);
         }},
        {"an archive with a link", "a link",
         [](UpdaterRig& r) {
             // The program's place is taken by a link to a shell. An unpacker that kept the link
             // would leave a bundle that starts something outside itself.
             r.offer(makeArchive({{"Pelmlight", "", ArchiveEntry::Kind::folder, 0755},
                                  {"Pelmlight/pelmlight", "/bin/sh", ArchiveEntry::Kind::symlink}}),
                     22);
         }},
        {"an archive of another build than its feed", "another build",
         [](UpdaterRig& r) { r.offer(r.bundleArchive(23), 22); }},
        {"an archive with no program", "no program",
         [](UpdaterRig& r) {
             QTemporaryDir source;
             writeBundle(source.filePath("b"), 22, r.keys.publicBase64());
             // The program is removed before the folder is read for packing, so the rest of the
             // archive is an ordinary bundle of the announced build.
             QFile::remove(source.filePath("b/pelmlight"));
             r.offer(makeArchive(entriesOf(source.filePath("b"))), 22);
         }},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        ScopedClock scoped(clock);
        UpdaterRig rig;
        c.serve(rig);
        // Taken after the case has set up its server and before the updater starts, so a later
        // difference can only come from the update.
        const auto before = snapshot(rig.bundleFolder());
        ASSERT_FALSE(rig.start()) << c.name;
        rig.updater().checkForUpdates();
        if (c.stallsOn) {
            // The clock may move only once the request has arrived. Otherwise the limit could pass
            // before the server had stalled, and the case would test something else.
            ASSERT_TRUE(spinUntil([&] { return rig.server.requests(c.stallsOn) > 0; })) << c.name;
            // Time passes a second a turn, whenever what the server sent before it stalled arrives.
            spinUntil([&] {
                clock.advance(1);
                return rig.driver.steps.contains("error");
            });
        }
        ASSERT_TRUE(rig.waitForStep("error")) << c.name << ": " << rig.driver.steps.join(", ").toStdString();
        EXPECT_FALSE(rig.driver.steps.contains("installing")) << c.name;
        // The dismissal follows, so that the driver's buttons come back to life.
        EXPECT_EQ(rig.driver.steps.back(), "dismiss") << c.name;
        EXPECT_EQ(snapshot(rig.bundleFolder()), before) << c.name;
        EXPECT_EQ(startedBuild(rig.bundleFolder()), "build 21") << c.name;
        EXPECT_FALSE(rig.relaunched) << c.name;
        EXPECT_TRUE(spinUntil([&] { return rig.leftBeside().isEmpty(); }))
            << c.name << ": " << rig.leftBeside().join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(rig.dir.filePath("escaped"))) << c.name;
        // A failed update must not leave the updater thinking that one is still running, or the
        // user could not try again.
        EXPECT_TRUE(rig.updater().canCheckForUpdates()) << c.name;
        // Checks that the case failed for its own reason. Without this, a mistake in the setup
        // that caused some other error would pass as well.
        EXPECT_TRUE(rig.driver.lastError && rig.driver.lastError->contains(QRegularExpression(c.reason)))
            << c.name << ": " << rig.driver.lastError.value_or("?").toStdString();
    }
}

TEST(NetworkUpdater, AnUnwritableBundleOrAFullDiskEndsInAnErrorWithTheProgramWhole) {
    // Root is not held back by permission bits, so it gets a small disk of its own that can be
    // mounted read-only. Other users get a folder without write permission, and only the first
    // case runs for them.
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        bool readOnly;
        QByteArray payload;
        const char* reason;
    };
    // The disk holds 256 KiB, or 262144 bytes. 400000 random bytes do not fit even when packed, so
    // the download fills it; 3000000 zeros pack down to a few kilobytes, so the download fits and
    // unpacking fills it. Here the reason is plain text, not a pattern.
    const Case cases[] = {
        {"an unwritable bundle", true, QByteArray(100, 'x'), "cannot write beside the program"},
        {"a disk that fills while downloading", false, randomBytes(400000), "No space left"},
        {"a disk that fills while unpacking", false, QByteArray(3000000, '\0'), "cannot unpack"},
    };
    for (const Case& c : cases) {
        if (!root && !c.readOnly) continue;  // making a small disk needs root
        ManualClock clock;
        ScopedClock scoped(clock);
        QTemporaryDir dir;
        const QString disk = dir.filePath("disk");
        QDir().mkpath(disk);
        if (root) {
            ASSERT_EQ(mount("tmpfs", disk.toLocal8Bit().constData(), "tmpfs", 0, "size=256k"), 0) << c.name;
        }
        const QString folder = disk + "/lib/pelmlight";
        {
            // The rig lives only in this inner block, so its updater and server are gone before
            // the unmount below, which fails while a file on the disk is open.
            UpdaterRig rig(std::nullopt, folder);
            writeBundle(folder, UpdaterRig::kInstalledBuild, rig.keys.publicBase64());
            const auto before = snapshot(folder);
            if (c.readOnly && root) {
                // Remounting has to wait until the old bundle is written and its snapshot taken. A
                // remount takes no notice of the source and the type, so both are null.
                ASSERT_EQ(
                    mount(nullptr, disk.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                    0);
            }
            // Without write permission no entry can be made in or removed from lib, while the
            // bundle inside can still be read and started.
            if (c.readOnly && !root) QFile::setPermissions(disk + "/lib", QFile::ReadOwner | QFile::ExeOwner);
            rig.offer(archiveWith(rig, 22, c.payload), 22);
            ASSERT_FALSE(rig.start()) << c.name;
            rig.updater().checkForUpdates();
            ASSERT_TRUE(rig.waitForStep("error"))
                << c.name << ": " << rig.driver.steps.join(", ").toStdString();
            EXPECT_EQ(snapshot(folder), before) << c.name;
            EXPECT_EQ(startedBuild(folder), "build 21") << c.name;
            EXPECT_TRUE(spinUntil([&] { return rig.leftBeside().isEmpty(); })) << c.name;
            EXPECT_FALSE(rig.relaunched) << c.name;
            EXPECT_TRUE(rig.driver.lastError && rig.driver.lastError->contains(c.reason))
                << c.name << ": " << rig.driver.lastError.value_or("?").toStdString();
        }
        if (root) umount(disk.toLocal8Bit().constData());
        // Gives write permission back so that the temporary directory can delete its contents.
        // After an unmount the path no longer exists and the call changes nothing.
        QFile::setPermissions(disk + "/lib", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(NetworkUpdater, OverHttpsOnlyATrustedCertificateIsBelieved) {
    auto identity = TlsIdentity::make();
    ASSERT_TRUE(identity) << "the openssl tool makes the test's certificate";
    for (bool trusted : {true, false}) {
        ManualClock clock;
        ScopedClock scoped(clock);
        UpdaterRig rig(identity);
        rig.offer(rig.bundleArchive(22), 22);
        UpdaterOptions options;
        // Both rounds use the same server and certificate and differ only in this list, so the
        // outcome depends on it alone: build 22 when the certificate is listed, still 21 when it
        // is not.
        if (trusted) options.trustedCertificates = {identity->certificate};
        ASSERT_FALSE(rig.start(options));
        rig.updater().checkInBackground();
        ASSERT_TRUE(rig.waitForStep(trusted ? "installed" : "error"))
            << rig.driver.steps.join(", ").toStdString();
        EXPECT_EQ(rig.relaunched.has_value(), trusted);
        EXPECT_EQ(Bundle(rig.bundleFolder()).info("CFBundleVersion"), Value(trusted ? "22" : "21"));
    }
}

TEST(NetworkUpdater, TheDailyCheckReportsAWaitingUpdateAgain) {
    ManualClock clock;
    ScopedClock scoped(clock);
    UpdaterRig rig;
    // The driver now keeps the reply function instead of accepting the update at once, so the test
    // chooses when to answer.
    rig.driver.installWhenFound = false;
    rig.offer(rig.bundleArchive(22), 22);
    ASSERT_FALSE(rig.start());
    rig.updater().checkInBackground();
    ASSERT_TRUE(rig.waitForStep("found 22"));
    // Copied, because the second report puts a new function in its place and the test needs the
    // old one to play a late answer.
    auto firstReply = rig.driver.foundReply;

    // The user's check shows the waiting update again without asking the server.
    rig.updater().checkForUpdates();
    EXPECT_EQ(rig.driver.steps.back(), "focus");
    EXPECT_EQ(rig.server.requests("/feed.json"), 1);

    // 86400 seconds are one day, the interval after which the schedule asks the server again.
    clock.advance(86400);
    ASSERT_TRUE(spinUntil([&] { return rig.driver.steps.count("found 22") == 2; }));
    EXPECT_EQ(rig.server.requests("/feed.json"), 2);

    // The earlier answer is stale; the new one installs.
    firstReply(UpdateChoice::install);
    // The condition never holds, so this turns the event loop until its limit runs out and gives a
    // wrongly started download time to show itself.
    spinUntil([] { return false; }, 100);
    EXPECT_FALSE(rig.driver.steps.contains("download"));
    rig.driver.foundReply(UpdateChoice::install);
    EXPECT_TRUE(rig.waitForStep("installed"));

    // Switched off, the schedule stops.
    rig.updater().setAutomaticChecks(false);
    // With the schedule on, three days would be enough for further checks, so a count still at 2
    // shows that it stopped.
    clock.advance(3 * 86400);
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(rig.server.requests("/feed.json"), 2);
}

TEST(NetworkUpdater, ItStartsOnlyWithAKeyAndAFeedItMayUse) {
    const UpdateKeys keys = UpdateKeys::make();
    // The last two members have defaults, so a case that must be refused can leave them out; it
    // then has build 21 and is expected not to start.
    struct Case {
        const char* name;
        QString key;
        QString bundleFeed;
        std::optional<QString> testFeed;
        QString build = "21";
        bool starts = false;
    };
    const Case cases[] = {
        {"the bundle's https feed",
         keys.publicBase64(),
         "https://pelmlight.example/feed.json",
         {},
         "21",
         true},
        {"a test feed on this computer", keys.publicBase64(), "", "http://localhost:8080/feed.json", "21",
         true},
        {"no key", "", "https://pelmlight.example/feed.json", {}},
        {"a key that is no key", "c2hvcnQ=", "https://pelmlight.example/feed.json", {}},
        {"a test feed but no key", "", "", "http://127.0.0.1:8080/feed.json"},
        {"no feed", keys.publicBase64(), "", {}},
        {"a bundle feed over plain http", keys.publicBase64(), "http://pelmlight.example/feed.json", {}},
        {"a test feed elsewhere", keys.publicBase64(), "", "http://pelmlight.example/feed.json"},
        {"a test feed of files", keys.publicBase64(), "", "file://localhost/tmp/feed.json"},
        {"no build number", keys.publicBase64(), "https://pelmlight.example/feed.json", {}, ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // The bundle is nothing but its Info.json, which is enough because the updater is started
        // here and never asked to install.
        writeFile(dir.filePath("b/resources/Info.json"),
                  QStringLiteral(R"({"CFBundleIdentifier": "site.pelm.Pelmlight", "CFBundleVersion": "%1",)"
                                 R"( "UpdateFeed": "%2", "UpdatePublicKey": "%3"})")
                      .arg(c.build, c.bundleFeed, c.key)
                      .toUtf8());
        RecordingDriver driver;
        driver.feed = c.testFeed;
        NetworkUpdater updater(Bundle(dir.filePath("b")), driver, {});
        // What comes back is the problem, so an empty result means that the updater started.
        // canCheckForUpdates has to agree with it.
        auto problem = updater.start();
        EXPECT_EQ(!problem, c.starts) << c.name << ": " << problem.value_or("").toStdString();
        EXPECT_EQ(updater.canCheckForUpdates(), c.starts) << c.name;
    }
}

TEST(NetworkUpdater, WhatAKilledUpdaterLeftIsRemovedButAFolderInUseStays) {
    UpdaterRig rig;
    const QString abandoned = rig.parentFolder() + "/.pelmlight.update-abc123";
    const QString inUse = rig.parentFolder() + "/.pelmlight.update-def456";
    writeFile(abandoned + "/Pelmlight/resources/Info.json", "{}");
    writeFile(inUse + "/archive", "x");
    // A flock lock belongs to the open file, not to the process, so the updater's own attempt on
    // this folder conflicts with it even though both run in this process.
    const int lock = ::open(inUse.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    ASSERT_FALSE(rig.start());
    // Waiting for the abandoned folder to go shows that the clean-up has been at work, which gives
    // the next check its meaning.
    EXPECT_TRUE(spinUntil([&] { return !QFile::exists(abandoned); }));
    EXPECT_TRUE(QFile::exists(inUse + "/archive"));
    ::close(lock);
}

TEST(NetworkUpdater, AKillAtAnyMomentLeavesTheOldProgramOrTheNewOneWhole) {
    QElapsedTimer sinceReady;
    // A killed helper cannot remove its own temporary folders: they go into one that the test removes.
    QTemporaryDir helperTemporaries;
    QProcessEnvironment helperEnvironment = QProcessEnvironment::systemEnvironment();
    helperEnvironment.insert(QStringLiteral("TMPDIR"), helperTemporaries.path());
    // Runs the helper on a root folder and returns what it printed. Without extra arguments it
    // installs: the line "ready" is read off first, the timer starts there, and a kill is counted
    // from about that moment. With "clean" there is no such line to wait for.
    auto run = [&](const QString& root, const QStringList& extra, std::optional<int> killAfterMicroseconds) {
        QProcess helper;
        helper.setProcessEnvironment(helperEnvironment);
        helper.start(PELM_UPDATE_INSTALLER, QStringList{root} + extra);
        EXPECT_TRUE(helper.waitForStarted());
        if (extra.isEmpty()) {
            EXPECT_TRUE(
                spinUntil([&] { return helper.canReadLine() || helper.waitForReadyRead(10); }, 20000));
            EXPECT_EQ(helper.readLine().trimmed(), "ready");
            sinceReady.start();
        }
        if (killAfterMicroseconds) {
            usleep(static_cast<useconds_t>(*killAfterMicroseconds));
            ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
        }
        EXPECT_TRUE(helper.waitForFinished(30000));
        return helper.readAllStandardOutput();
    };

    // A whole run first, to know how long an install takes.
    QTemporaryDir first;
    EXPECT_EQ(run(first.path(), {}, std::nullopt).trimmed(), "installed");
    // Nanoseconds divided by 1000 give the microseconds from "ready" to the end of the helper, the
    // range from which the kill times are drawn. An install of 80 ms gives 80000.
    const auto span = static_cast<int>(sinceReady.nsecsElapsed() / 1000);
    ASSERT_EQ(snapshot(first.filePath("lib/pelmlight")), snapshot(first.filePath("expected")));

    // The old bundle as the helper writes it, but for the key in its Info.json.
    QTemporaryDir reference;
    writeBundle(reference.filePath("old"), UpdaterRig::kInstalledBuild, "", 300, 2000);
    auto withoutInfo = [](std::map<QString, QByteArray> files) {
        // The file is left out of the comparison only; the build number in it is checked
        // separately for each round that ends with the old bundle.
        files.erase("resources/Info.json");
        return files;
    };
    const auto oldFiles = withoutInfo(snapshot(reference.filePath("old")));

    // The seed is fixed, but the moments still vary with the measured span, so the numbers of old
    // and new bundles can differ from run to run.
    std::mt19937 random(3);
    int old = 0, updated = 0;
    for (int round = 0; round < 24; ++round) {
        QTemporaryDir root;
        const auto killAt = std::uniform_int_distribution<int>(0, span)(random);
        // The output is not looked at, since the helper may die before it prints anything more.
        // What is on the disk decides.
        run(root.path(), {}, killAt);
        const auto installed = snapshot(root.filePath("lib/pelmlight"));
        const auto expected = snapshot(root.filePath("expected"));
        // Only two outcomes pass: everything equals the new bundle, or everything equals the old
        // one. A mixture of files fails the checks in the second branch.
        if (installed == expected) {
            ++updated;
        } else {
            ++old;
            // The old bundle, whole: its build and every one of its files.
            EXPECT_EQ(Bundle(root.filePath("lib/pelmlight")).info("CFBundleVersion"), Value("21")) << round;
            EXPECT_EQ(withoutInfo(installed), oldFiles) << round;
        }
        // The next updater clears whatever the killed one left beside the bundle.
        EXPECT_EQ(run(root.path(), {"clean"}, std::nullopt).trimmed(), "clean");
        // Hidden entries are listed too, because the updater's working folders begin with a dot,
        // like .pelmlight.update-abc123, and would otherwise go unseen.
        EXPECT_EQ(
            QDir(root.filePath("lib")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"pelmlight"}))
            << round;
    }
    std::printf("kills: %d left the old program, %d the new one (one install takes %d ms)\n", old, updated,
                span / 1000);
    // At least one kill has to land before the new bundle is in place, or the rounds would show
    // nothing about an interrupted install.
    EXPECT_GT(old, 0);
}
