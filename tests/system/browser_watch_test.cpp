// The browser of website pulls: the one used last, else the one started last, else the default handler.

#include "system/browser_watch.h"

#include <gtest/gtest.h>

#include "fakes.h"

using namespace pelm;

namespace {

// launchedAt counts seconds from a fixed moment, so a larger number means a later start: 50 was
// started 40 seconds after 10. Passing false for regular makes an accessory.
RunningApp app(const char* id, int launchedAt, bool regular = true) {
    RunningApp a;
    a.appId = QString::fromLatin1(id);
    a.name = a.appId;
    a.launched = QDateTime::fromSecsSinceEpoch(1700000000 + launchedAt);
    a.regular = regular;
    return a;
}

// The watch is built on the workspace and so is declared after it. Tests may change the
// workspace's fields at any time, before or after start().
struct BrowserWatchTest : ::testing::Test {
    fakes::Workspace workspace;
    BrowserWatch watch{workspace};
    const QUrl address{QStringLiteral("https://pelmlight.example/page?a=1")};

    void SetUp() override {
        // The fake returns these for https. This program is among them on purpose, so that leaving
        // it out can be tested.
        workspace.handlers = {{"firefox.desktop", "Firefox", "firefox", ""},
                              {"chromium.desktop", "Chromium", "chromium", ""},
                              {"site.pelm.Pelmlight.desktop", "Pelmlight", "pelmlight", ""}};
    }
};

}  // namespace

TEST_F(BrowserWatchTest, TheBrowserUsedLastWinsWhereverItStands) {
    // By start time alone the editor, then Chromium, would come first; Firefox is the oldest of
    // the three and wins through its activation.
    workspace.running = {app("chromium.desktop", 50), app("editor.desktop", 60), app("firefox.desktop", 10)};
    watch.start();
    workspace.activateApp(app("firefox.desktop", 10));
    workspace.activateApp(app("editor.desktop", 60));  // not a browser: changes nothing
    EXPECT_EQ(watch.lastActive(), "firefox.desktop");
    ASSERT_TRUE(watch.open(address));
    ASSERT_EQ(workspace.openedWith.size(), 1u);
    EXPECT_EQ(workspace.openedWith[0].appId, "firefox.desktop");
    EXPECT_EQ(workspace.openedWith[0].address, "https://pelmlight.example/page?a=1");
    EXPECT_TRUE(workspace.openedWith[0].activate);
    EXPECT_TRUE(workspace.openedDefault.isEmpty());
}

TEST_F(BrowserWatchTest, TheFrontBrowserAtTheStartCounts) {
    workspace.running = {app("chromium.desktop", 50), app("firefox.desktop", 10)};
    // No activation is sent here. Without the look at the front application in start(), Chromium
    // would win with its later start.
    workspace.front = app("firefox.desktop", 10);
    watch.start();
    EXPECT_EQ(watch.targetBrowser()->appId, "firefox.desktop");
}

TEST_F(BrowserWatchTest, WhenTheLastOneQuitTheOneStartedLastIsChosen) {
    workspace.running = {app("chromium.desktop", 50), app("firefox.desktop", 10)};
    watch.start();
    workspace.activateApp(app("firefox.desktop", 10));
    workspace.running = {app("other.desktop", 90), app("chromium.desktop", 50)};
    // Added after start(), so the choice below works only if the handlers are asked for again. Of
    // the two running browsers, 90 beats 50.
    workspace.handlers.push_back({"other.desktop", "Other", "other", ""});
    EXPECT_EQ(watch.targetBrowser()->appId, "other.desktop");
    // The memory of Firefox outlives its process; it is passed over because it is not running, not
    // because it was forgotten.
    EXPECT_EQ(watch.lastActive(), "firefox.desktop");
}

TEST_F(BrowserWatchTest, EqualStartsGoToTheFirstAndAccessoriesNeverCount) {
    workspace.running = {app("chromium.desktop", 5), app("firefox.desktop", 5)};
    EXPECT_EQ(watch.targetBrowser()->appId, "chromium.desktop");
    // The accessory has the later start, 5 against 1, and still loses. Once it is alone, there is
    // no target at all.
    workspace.running = {app("chromium.desktop", 5, false), app("firefox.desktop", 1)};
    EXPECT_EQ(watch.targetBrowser()->appId, "firefox.desktop");
    workspace.running = {app("chromium.desktop", 5, false)};
    EXPECT_FALSE(watch.targetBrowser());
}

TEST_F(BrowserWatchTest, ThisProgramIsNeverABrowser) {
    EXPECT_FALSE(watch.browserIDs().count("site.pelm.Pelmlight.desktop"));
    // Even as the sole running application, and a registered handler, it is not chosen.
    workspace.running = {app("site.pelm.Pelmlight.desktop", 99)};
    EXPECT_FALSE(watch.targetBrowser());
}

TEST_F(BrowserWatchTest, WithNoBrowserRunningTheDefaultHandlerOpensIt) {
    workspace.running = {app("editor.desktop", 1)};
    EXPECT_TRUE(watch.open(address));
    // An editor is running, but it is no https handler, so no attempt is made to open the address
    // with it.
    EXPECT_TRUE(workspace.openedWith.empty());
    EXPECT_EQ(workspace.openedDefault, QStringList{"https://pelmlight.example/page?a=1"});
}

TEST_F(BrowserWatchTest, ABrowserThatCannotOpenItHandsItToTheDefaultAndOnlyTheLastAnswerIsTold) {
    workspace.running = {app("firefox.desktop", 1)};
    workspace.failingApps = {"firefox.desktop"};
    // The browser fails in both passes. In the first the default handler succeeds and the one
    // answer has no error; in the second both fail and the one answer carries an error.
    for (const bool defaultFails : {false, true}) {
        workspace.openedWith.clear();
        workspace.openedDefault.clear();
        if (defaultFails) workspace.failingDefault = {"https://pelmlight.example/page?a=1"};
        std::vector<std::optional<QString>> answers;
        // The return value is true even when both fail: it tells that the address was accepted,
        // while the callback tells how opening went.
        EXPECT_TRUE(watch.open(address, [&](std::optional<QString> error) { answers.push_back(error); }));
        EXPECT_EQ(workspace.openedWith.size(), 1u);
        EXPECT_EQ(workspace.openedDefault, QStringList{"https://pelmlight.example/page?a=1"});
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].has_value(), defaultFails);
    }
}

TEST_F(BrowserWatchTest, OnlyWebAddressesWithAHostAreOpened) {
    // QUrl turns the scheme into lower case, so the capitals make no difference.
    EXPECT_TRUE(watch.open(QUrl("HTTPS://pelmlight.example/")));
    EXPECT_TRUE(watch.openWebURL(QUrl("http://pelmlight.example/")));
    // The list covers other schemes, web addresses without a host, and text with no scheme.
    for (const char* refused : {"ftp://pelmlight.example/", "mailto:someone@pelmlight.example",
                                "https:///path", "https://", "file:///etc/passwd", "pelmlight.example"}) {
        EXPECT_FALSE(watch.open(QUrl(refused))) << refused;
        EXPECT_FALSE(watch.openWebURL(QUrl(refused))) << refused;
    }
    // No browser is running, so the two accepted addresses went to the default handler and the
    // refused ones left no trace.
    EXPECT_EQ(workspace.openedDefault.size(), 2);
}

TEST_F(BrowserWatchTest, WithoutAnyHttpsHandlerNothingIsRemembered) {
    workspace.handlers.clear();
    workspace.running = {app("firefox.desktop", 1)};
    watch.start();
    // With no handlers Firefox does not count as a browser, so neither its running nor this
    // activation makes it the target.
    workspace.activateApp(app("firefox.desktop", 1));
    EXPECT_FALSE(watch.lastActive());
    EXPECT_TRUE(watch.open(address));
    EXPECT_EQ(workspace.openedDefault.size(), 1);
}
