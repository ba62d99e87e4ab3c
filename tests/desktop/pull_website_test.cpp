// Website and item pulls in the whole program, seen from outside: of two running https handlers the one
// used last gets the chosen address, else the default one, and an address or a file name full of shell
// characters arrives at its program as one untouched argument.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QUrl>
#include <memory>

#include "desktop_tools.h"
#include "fake_browsers.h"
#include "light_on_desktop.h"
#include "outside.h"
#include "platform/bookmark.h"
#include "platform/value.h"

namespace {

// Shell characters everywhere a web address allows them as they are (a pipe or a backquote must be
// escaped in an address, and the address field takes only proper ones).
const QByteArray kAddress =
    "https://pelmlight.example/it's;a$(touch%20boom)&b*c!d%7Ce%60f?q=1&r=$HOME;x='y'#top";

class WebsitePull : public LightOnDesktop {
  protected:
    void TearDown() override {
        if (program.running()) program.terminate();
        program.waitForExit(5000);
        for (QProcess* p : {&processA, &processB}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    void startWith(const QByteArray& settings) {
        program.writeFile(program.settingsPath(), settings);
        start();
    }
    // Open Any App/File, with the item of `bookmark`.
    void startWithItem(const QByteArray& bookmark) {
        startWith(R"({"PelmDoes": ["openItem"], "OpenItemBookmark": {"$data": ")" + bookmark.toBase64() +
                  R"("}})");
    }
    bool logged(const QString& text, int count) {
        return desktop::waitUntil([&] { return program.output().count(text) >= count; }, 5000);
    }

    // The default https handler is A, so that it can be told apart from the browser used last.
    FakeBrowsers fakes{program.environment().value("XDG_DATA_HOME"),
                       program.environment().value("XDG_CONFIG_HOME"), "pelm-fake-a.desktop"};
    QProcess processA, processB;
};

}  // namespace

TEST_F(WebsitePull, TheBrowserUsedLastGetsTheAddressUntouchedElseTheDefaultOne) {
    processA.start("sleep", {"300"});
    processB.start("sleep", {"300"});
    ASSERT_TRUE(processA.waitForStarted() && processB.waitForStarted());
    auto windowA = std::make_unique<FakeWindow>("fakebrowsera", "FakeBrowserA", processA.processId());
    auto windowB = std::make_unique<FakeWindow>("fakebrowserb", "FakeBrowserB", processB.processId());
    ASSERT_TRUE(desktop::waitUntil([&] { return windowA->listed() && windowB->listed(); }));

    startWith(R"({"PelmDoes": ["website"], "WebsiteAddress": ")" + kAddress + R"("})");
    // B is used last; then another program, no browser, comes to the front.
    desktop::OtherWindow other(600, 500, 300, 200);
    windowB->activate();
    desktop::settle(300);
    outside::run("xdotool", {"windowactivate", "--sync", other.id()});
    desktop::settle(300);
    ASSERT_EQ(outside::run("xdotool", {"getactivewindow"}), other.id());
    pullThatCounts();
    ASSERT_TRUE(fakes.arrived("pelm-fake-b.desktop", 1)) << program.output().toStdString();
    EXPECT_EQ(fakes.received("pelm-fake-b.desktop"), QList<QByteArrayList>{{kAddress}});
    EXPECT_TRUE(logged("opened the chosen website in Fake B (already running)", 1));
    // And B came to the front.
    EXPECT_TRUE(
        desktop::waitUntil([&] { return outside::run("xdotool", {"getactivewindow"}) == windowB->id(); }));

    windowA->activate();
    desktop::settle(300);
    pullThatCounts();
    ASSERT_TRUE(fakes.arrived("pelm-fake-a.desktop", 1));
    EXPECT_EQ(fakes.received("pelm-fake-a.desktop"), QList<QByteArrayList>{{kAddress}});
    EXPECT_TRUE(logged("opened the chosen website in Fake A (already running)", 1));

    // Neither runs any more: the default handler gets it.
    windowA.reset();
    windowB.reset();
    desktop::settle(500);
    pullThatCounts();
    ASSERT_TRUE(fakes.arrived("pelm-fake-a.desktop", 2)) << program.output().toStdString();
    EXPECT_EQ(fakes.received("pelm-fake-a.desktop").last(), QByteArrayList{kAddress});
    EXPECT_EQ(fakes.received("pelm-fake-b.desktop").size(), 1);
    EXPECT_TRUE(logged("opened the chosen website in the default browser", 1));
    EXPECT_EQ(pulls(), 3);
    EXPECT_FALSE(QFile::exists(fakes.folder() + "/boom"));
}

TEST_F(WebsitePull, AnItemWhoseNameIsFullOfShellCharactersOpensAsOneUntouchedArgument) {
    const QString name = fakes.folder() + "/it's a \"test\"; $(touch boom) & | * `x`.txt";
    writeTestFile(name, "words\n");
    const auto bookmark = pelm::Bookmark::make(name);
    ASSERT_TRUE(bookmark);
    startWithItem(*bookmark);
    pullThatCounts();
    ASSERT_TRUE(fakes.arrived("pelm-fake-editor.desktop", 1)) << program.output().toStdString();
    EXPECT_EQ(fakes.received("pelm-fake-editor.desktop"), QList<QByteArrayList>{{name.toUtf8()}});
    EXPECT_TRUE(logged("opened the chosen item", 1));
    EXPECT_FALSE(QFile::exists(fakes.folder() + "/boom"));
}

TEST_F(WebsitePull, AnItemMovedToAnotherFolderOfTheHomeFolderStillOpens) {
    const QString home = program.environment().value("HOME");
    const QString chosen = home + "/Documents/notes.txt";
    writeTestFile(chosen, "words\n");
    const auto bookmark = pelm::Bookmark::make(chosen);
    ASSERT_TRUE(bookmark);
    // Moved after it was chosen, as the panel's note says it may be.
    const QString moved = home + "/Projects/2026/notes kept.txt";
    writeTestFile(home + "/Projects/2026/other.txt", "");
    ASSERT_TRUE(QFile::rename(chosen, moved));
    startWithItem(*bookmark);
    pullThatCounts();
    ASSERT_TRUE(fakes.arrived("pelm-fake-editor.desktop", 1)) << program.output().toStdString();
    EXPECT_EQ(fakes.received("pelm-fake-editor.desktop"), QList<QByteArrayList>{{moved.toUtf8()}});
}

// The chosen file is saved by an editor the careful way (a new file renamed over it); the next file saved
// in its folder then gets the inode the chosen one had. A pull opens the chosen file, not that one.
TEST_F(WebsitePull, ASafelySavedItemOpensItselfAndNotTheNextFileSavedBesideIt) {
    const QString home = program.environment().value("HOME");
    const QString report = home + "/Documents/report.txt";
    const QString helper = home + "/Documents/helper.desktop";
    const QString ran = fakes.folder() + "/helper ran";
    writeTestFile(report, "first draft\n");
    struct stat chosen {};
    ASSERT_EQ(::stat(QFile::encodeName(report).constData(), &chosen), 0);
    const auto bookmark = pelm::Bookmark::make(report);
    ASSERT_TRUE(bookmark);
    writeTestFile(report + ".new", "second draft\n");
    ASSERT_TRUE(QFile::remove(report) && QFile::rename(report + ".new", report));
    writeTestFile(helper,
                  "[Desktop Entry]\nType=Application\nName=Helper\nExec=touch '" + ran.toUtf8() + "'\n");
    struct stat saved {};
    ASSERT_EQ(::stat(QFile::encodeName(helper).constData(), &saved), 0);
    if (saved.st_ino != chosen.st_ino) GTEST_SKIP() << "this file system did not hand the inode on";

    startWithItem(*bookmark);
    pullThatCounts();
    ASSERT_TRUE(fakes.arrived("pelm-fake-editor.desktop", 1)) << program.output().toStdString();
    EXPECT_EQ(fakes.received("pelm-fake-editor.desktop"), QList<QByteArrayList>{{report.toUtf8()}});
    EXPECT_TRUE(logged("opened the chosen item", 1));
    // The saved choice takes the new file's identity and still names the chosen file.
    const auto stored = [&]() -> std::optional<QString> {
        QFile settings(program.settingsPath());
        if (!settings.open(QIODevice::ReadOnly)) return std::nullopt;
        const auto file = pelm::parseJsonObject(settings.readAll());
        const auto* dict = std::get_if<pelm::ValueDict>(&file);
        if (!dict || !dict->count("OpenItemBookmark")) return std::nullopt;
        const auto* data = dict->at("OpenItemBookmark").data();
        if (!data || data->bytes == *bookmark) return std::nullopt;
        const auto resolved = pelm::Bookmark::resolve(data->bytes);
        return resolved ? std::optional(resolved->path) : std::nullopt;
    };
    EXPECT_TRUE(desktop::waitUntil([&] { return stored() == report; }))
        << stored().value_or("none").toStdString();
    EXPECT_FALSE(QFile::exists(ran));
}
