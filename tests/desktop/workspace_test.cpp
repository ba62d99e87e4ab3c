// Website pulls on the test desktop: two fake https handlers (launchers whose command records its
// arguments) with windows of their own; the one used last gets the address, else the default one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "fake_browsers.h"
#include "outside.h"
#include "platform/linux/x_workspace.h"
#include "system/browser_watch.h"

using namespace pelm;
using outside::run;
using outside::waitFor;

namespace {

struct Browsers : ::testing::Test {
    FakeBrowsers fakes{QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")),
                       QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))};
    // Plain sleep processes that lend their process ids to the fake browser windows, so a window
    // can close while its process runs on.
    QProcess processA, processB;

    // A condition that is never true makes waitFor a pause of the full length, with events still
    // handled; the tests below use it the same way.
    void SetUp() override {
        // gio notices new launchers through its folder monitors, which the event loop serves.
        waitFor([] { return false; }, 500);
    }
    // Also runs when an ASSERT has ended a test early, so no sleep outlives it. For a process that
    // was never started both calls do nothing.
    void TearDown() override {
        for (QProcess* p : {&processA, &processB}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    // One inner list for each launch, holding the arguments of that launch.
    QList<QByteArrayList> received(const char* id) const { return fakes.received(id); }
    bool arrived(const char* id, int count) const { return fakes.arrived(id, count); }
};

}  // namespace

TEST_F(Browsers, TheBrowserUsedLastGetsTheAddressElseTheStartedLastElseTheDefault) {
    linux_desktop::XWorkspace workspace(linux_desktop::XClient::shared());
    BrowserWatch watch(workspace);
    const auto ids = watch.browserIDs();
    ASSERT_TRUE(ids.count("pelm-fake-a.desktop") && ids.count("pelm-fake-b.desktop"));

    processA.start("sleep", {"300"});
    ASSERT_TRUE(processA.waitForStarted());
    // Keeps the two starts more than a second apart, so that B is clearly the one started last.
    waitFor([] { return false; }, 1100);
    processB.start("sleep", {"300"});
    ASSERT_TRUE(processB.waitForStarted());
    // Held by pointer so that the test can close each window partway through.
    auto windowA = std::make_unique<FakeWindow>("fakebrowsera", "FakeBrowserA", processA.processId());
    auto windowB = std::make_unique<FakeWindow>("fakebrowserb", "FakeBrowserB", processB.processId());
    ASSERT_TRUE(waitFor([&] { return windowA->listed() && windowB->listed(); }));

    QWidget other;
    other.setWindowTitle("Another program");
    other.show();
    const QString otherID = QString::number(other.winId());
    auto active = [] { return run("xdotool", {"getactivewindow"}); };

    // Started before the first activation, so that the watch sees it happen.
    watch.start();
    windowA->activate();
    ASSERT_TRUE(waitFor([&] { return watch.lastActive() == QString("pelm-fake-a.desktop"); }));
    const auto target = watch.targetBrowser();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->name, "Fake A");
    EXPECT_EQ(target->pid, processA.processId());

    // Another program in front leaves the remembered browser alone.
    run("xdotool", {"windowactivate", "--sync", otherID});
    ASSERT_TRUE(waitFor([&] { return active() == otherID; }));
    // lastActive already names A, so waiting for that would pass at once. The pause gives a wrong
    // change the time to appear.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(watch.lastActive(), "pelm-fake-a.desktop");

    // An address full of shell characters arrives as one untouched argument, and the browser comes to
    // the front.
    const QUrl address("https://pelmlight.example/it's;a$(id)&b|c`d`?q=1&r=$HOME;x='y'#top");
    const QByteArray sent = address.toString(QUrl::FullyEncoded).toUtf8();
    // Encoding may turn some characters into percent codes. This makes sure that enough shell
    // characters are left for the check to mean something.
    ASSERT_TRUE(sent.contains("it's;a$(id)&b") && sent.contains("&r=$HOME;x='y'")) << sent.toStdString();
    ASSERT_TRUE(watch.open(address));
    ASSERT_TRUE(arrived("pelm-fake-a.desktop", 1));
    // One launch with one argument: a shell splitting the address at ; or & would give more
    // arguments or a shorter one.
    EXPECT_EQ(received("pelm-fake-a.desktop"), QList<QByteArrayList>{{sent}});
    // The other program's window was in front until now, so A can only be active because opening
    // the address raised it.
    EXPECT_TRUE(waitFor([&] { return active() == windowA->id(); }));

    windowB->activate();
    ASSERT_TRUE(waitFor([&] { return watch.lastActive() == QString("pelm-fake-b.desktop"); }));
    ASSERT_TRUE(watch.open(QUrl("https://pelmlight.example/second")));
    ASSERT_TRUE(arrived("pelm-fake-b.desktop", 1));
    EXPECT_EQ(received("pelm-fake-b.desktop").last(), QByteArrayList{"https://pelmlight.example/second"});

    // The browser used last quits: the one started last among the rest.
    windowB.reset();
    ASSERT_TRUE(waitFor(
        [&] {
            return !run("xprop", {"-root", "_NET_CLIENT_LIST"}).contains("fakebrowserb");
        },
        2000));
    // Gives the watch time to take in the closed window. processB is still running, so it is the
    // missing window that rules B out, although B was used last.
    waitFor([] { return false; }, 300);
    ASSERT_TRUE(watch.open(QUrl("https://pelmlight.example/third")));
    // The first address was A's launch number one, this is number two; the second address went to
    // B.
    ASSERT_TRUE(arrived("pelm-fake-a.desktop", 2));
    EXPECT_EQ(received("pelm-fake-a.desktop").last(), QByteArrayList{"https://pelmlight.example/third"});

    // None runs: the default handler.
    windowA.reset();
    waitFor([] { return false; }, 300);
    // Both sleeps still run, but without a window neither counts as a running browser.
    EXPECT_FALSE(watch.targetBrowser());
    ASSERT_TRUE(watch.open(QUrl("https://pelmlight.example/fourth")));
    ASSERT_TRUE(arrived("pelm-fake-b.desktop", 2));
    EXPECT_EQ(received("pelm-fake-b.desktop").last(), QByteArrayList{"https://pelmlight.example/fourth"});
    // Still the first and third addresses only: the fourth went to the default handler, B, and not
    // to A as well.
    EXPECT_EQ(received("pelm-fake-a.desktop").size(), 2);

    // Only the refusal is checked here: an ftp address is not one for a browser pull.
    EXPECT_FALSE(watch.open(QUrl("ftp://pelmlight.example/")));
}

TEST_F(Browsers, AFileNameFullOfShellCharactersArrivesAsOneUntouchedArgument) {
    linux_desktop::XWorkspace workspace(linux_desktop::XClient::shared());
    const QString name = fakes.folder() + "/it's a \"test\"; $(touch boom) & | * `x`.txt";
    writeTestFile(name, "words\n");
    // The outer optional tells whether the callback has come, the inner one holds the error text.
    // An empty inner one therefore means success, which is why *result is expected to be false.
    std::optional<std::optional<QString>> result;
    workspace.openDefault(name, [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    ASSERT_TRUE(arrived("pelm-fake-editor.desktop", 1));
    EXPECT_EQ(received("pelm-fake-editor.desktop"), QList<QByteArrayList>{{name.toUtf8()}});
    // Had a shell run the command inside the name, touch would have left this file in its working
    // directory, so both the fakes' folder and the test's own are looked at.
    EXPECT_FALSE(QFile::exists(fakes.folder() + "/boom"));
    EXPECT_FALSE(QFile::exists("boom"));

    // An application's launcher starts the application.
    result.reset();
    const QString launcher =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/applications/pelm-fake-a.desktop";
    // result was emptied first, or the wait below would pass at once on the answer to the previous
    // call.
    workspace.openDefault(launcher, [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // The callback can come before the launched command has written its arguments, so the file is
    // waited for separately.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(fakes.folder() + "/pelm-fake-a.desktop.args"); }, 10000));

    // A file that is not there is no success.
    result.reset();
    workspace.openDefault(fakes.folder() + "/missing.txt", [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    // Here the inner optional has to hold an error: the callback still comes, but with a failure.
    EXPECT_TRUE(*result);
}
