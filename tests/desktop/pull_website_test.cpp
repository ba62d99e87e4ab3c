// Website and item pulls in the whole program, seen from outside: of two running https handlers the one
// used last gets the chosen address, else the default one, and an address or a file name full of shell
// characters arrives at its program as one untouched argument.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QUrl>
#include <memory>

#include "desktop_tools.h"
#include "fake_browsers.h"
#include "light_on_desktop.h"
#include "outside.h"
#include "platform/bookmark.h"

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
    startWith(R"({"PelmDoes": ["openItem"], "OpenItemBookmark": {"$data": ")" + bookmark->toBase64() +
              R"("}})");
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
    startWith(R"({"PelmDoes": ["openItem"], "OpenItemBookmark": {"$data": ")" + bookmark->toBase64() +
              R"("}})");
    pullThatCounts();
    ASSERT_TRUE(fakes.arrived("pelm-fake-editor.desktop", 1)) << program.output().toStdString();
    EXPECT_EQ(fakes.received("pelm-fake-editor.desktop"), QList<QByteArrayList>{{moved.toUtf8()}});
}
