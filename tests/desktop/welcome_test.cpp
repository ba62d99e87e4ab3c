// The welcome of the real program after a normal launch, answered as a person would: a click on a card,
// the arrow keys and Return, or Escape; then the hint at the light, and the first pull.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "desktop_tools.h"
#include "light_on_desktop.h"

namespace {

// A window of the program while the display shows it.
std::optional<QRect> shownWindow(const char* title) {
    const QString id =
        desktop::run("xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)})
            .trimmed();
    if (id.isEmpty() || id.contains('\n')) return std::nullopt;
    return desktop::windowGeometry(id);
}

std::optional<QRect> shownWelcome() {
    return shownWindow("Pelmlight welcome");
}

class WelcomeOnDesktop : public LightOnDesktop {
  protected:
    // A launch with no switch at all, as after a login, on a profile that holds `settings`.
    void launch(const QByteArray& settings = {}, const QStringList& arguments = {}) {
        if (!settings.isEmpty()) program.writeFile(program.settingsPath(), settings);
        program.start(arguments);
        ASSERT_TRUE(desktop::waitUntil([&] { return findLight().has_value(); }, 8000))
            << program.errors().toStdString();
        QElapsedTimer sinceLight;
        sinceLight.start();
        ASSERT_TRUE(desktop::waitUntil([] { return shownWelcome().has_value(); }, 4000));
        welcomeAfter = sinceLight.elapsed();
        welcome = *shownWelcome();
        lookAtLight();
        // The keys below go to the welcome: it shows a moment before it has the keyboard.
        ASSERT_TRUE(
            desktop::waitUntil([] { return desktop::hasKeyboard(QStringLiteral("Pelmlight welcome")); }));
        desktop::settle(300);
    }
    // The middle of a card, in pixels of the display: four cards of 170 points, 20 apart, centred in the
    // window, their row's middle a third of the window's height above its bottom.
    QPoint card(int index) const {
        const int rowLeft = welcome.left() + (welcome.width() - 4 * 170 - 3 * 20) / 2;
        return {rowLeft + 85 + index * 190, welcome.top() + welcome.height() * 2 / 3};
    }
    void click(QPoint at) {
        desktop::movePointer(at.x(), at.y());
        desktop::settle(150);
        desktop::run("xdotool", {"click", "1"});
    }
    void key(const char* name) {
        desktop::run("xdotool", {"key", name});
        desktop::settle(120);
    }
    QStringList savedActions() const {
        const auto settings = program.settingsFile();
        const auto found = settings.find(QStringLiteral("PelmDoes"));
        QStringList names;
        if (found == settings.end()) return names;
        if (const auto* list = found->second.list())
            for (const auto& item : *list)
                if (item.text()) names << *item.text();
        return names;
    }
    // The settings file is written a moment after the change.
    bool savedSoon(const QStringList& actions) {
        return desktop::waitUntil([&] { return savedActions() == actions; }, 2000);
    }
    bool answered(const QString& text) {
        return program.waitForOutput("Pelmlight welcome: chose " + text, 3000);
    }

    QRect welcome;
    qint64 welcomeAfter = 0;
};

TEST_F(WelcomeOnDesktop, AFirstLaunchAsksThenTheHintWaitsAtTheLightForTheFirstPull) {
    launch();
    // Shown 0.6 s after launch; the light hangs a little before that.
    EXPECT_GT(welcomeAfter, 250);
    EXPECT_LT(welcomeAfter, 1500 * desktop::timingScale());
    EXPECT_EQ(welcome, QRect(390, 280, 820, 440)) << "centred on the 1600 × 1000 screen";
    EXPECT_FALSE(shownWindow("Pelmlight hint")) << "the hint waits for the answer";
    // The keyboard is the welcome's at once.
    key("Right");
    desktop::keep(desktop::screenshot().copy(welcome), "welcome-keyboard-focus");

    desktop::movePointer(card(2).x(), card(2).y());
    desktop::settle(200);
    desktop::keep(desktop::screenshot().copy(welcome), "welcome-hover-fidget");
    desktop::run("xdotool", {"click", "1"});
    ASSERT_TRUE(answered("Fidget toy"));
    EXPECT_TRUE(desktop::waitUntil([] { return !shownWelcome(); }, 1000));
    EXPECT_TRUE(savedSoon({"fidget"}));

    // A first install: the guide opens beside the light a moment after the answer, and the hint, which
    // would lie under it, waits until it has gone.
    EXPECT_TRUE(desktop::waitUntil([] { return shownWindow("Pelmlight settings").has_value(); }, 3000));
    desktop::settle(600);
    EXPECT_FALSE(shownWindow("Pelmlight hint")) << "not under the panel";
    key("Escape");
    ASSERT_TRUE(desktop::waitUntil([] { return !shownWindow("Pelmlight settings"); }, 2000));
    ASSERT_TRUE(desktop::waitUntil([] { return shownWindow("Pelmlight hint").has_value(); }, 3000));
    const QRect hint = *shownWindow("Pelmlight hint");
    EXPECT_GT(hint.bottom(), light.frame.top() + light.frame.height() / 2) << "under the light";
    EXPECT_LT(std::abs(hint.center().x() - light.frame.center().x()), 300) << "beside the light";
    desktop::settle(400);
    desktop::keep(desktop::screenshot(), "welcome-hint-at-the-light");

    // A Fidget pull changes nothing on the desktop: the light's own state flips, and the hint goes.
    const QString scheme = desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"});
    const auto litBefore = program.settingsFile()[QStringLiteral("PictureLit")].boolean();
    pullThatCounts();
    EXPECT_TRUE(desktop::waitUntil([] { return !shownWindow("Pelmlight hint"); }, 2000));
    EXPECT_TRUE(desktop::waitUntil(
        [&] { return program.settingsFile()[QStringLiteral("PictureLit")].boolean() != litBefore; }, 2000));
    EXPECT_EQ(desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"}), scheme);
    EXPECT_EQ(program.settingsFile()[QStringLiteral("GuideShown")].boolean(), true);
}

TEST_F(WelcomeOnDesktop, EscapeWithNothingSavedChoosesDarkLightAndAPullSwitchesTheMode) {
    launch();
    key("Escape");
    ASSERT_TRUE(answered("Dark / Light change"));
    EXPECT_TRUE(savedSoon({"darkLight"}));
    ASSERT_TRUE(desktop::waitUntil([] { return shownWindow("Pelmlight settings").has_value(); }, 3000));
    desktop::settle(300);
    key("Escape");
    ASSERT_TRUE(desktop::waitUntil([] { return !shownWindow("Pelmlight settings"); }, 2000));
    const QString before = desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"});
    pullThatCounts();
    EXPECT_TRUE(desktop::waitUntil(
        [&] {
            return desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"}) !=
                   before;
        },
        3000));
}

TEST_F(WelcomeOnDesktop, TheArrowsAndReturnPickOnlyOnceTheKeyboardShows) {
    // Not a first install: the answer only sets the pull actions.
    launch(R"({"GuideShown": true, "LastRunBuild": 21, "PelmDoes": ["music"]})");
    // Past the warm-ups a second and more after launch, which must leave the keyboard where it is.
    desktop::settle(1500);
    key("Left");  // shows the focus on Dark / Light change
    key("Left");  // Coffee, wrapping round
    key("Return");
    ASSERT_TRUE(answered("Coffee (keep awake)"));
    EXPECT_TRUE(savedSoon({"coffee"}));
    desktop::settle(700);
    EXPECT_FALSE(shownWindow("Pelmlight settings"));
    EXPECT_TRUE(shownWindow("Pelmlight hint"));
}

TEST_F(WelcomeOnDesktop, TheKeyboardReachesHowToUseAndComesBackWhenTheGuideCloses) {
    launch(R"({"GuideShown": true, "LastRunBuild": 21})");
    // From Dark / Light change past the other three cards to the link.
    for (int i = 0; i < 4; ++i) key("Tab");
    key("space");
    ASSERT_TRUE(desktop::waitUntil([] { return shownWindow("Pelmlight settings").has_value(); }, 3000));
    EXPECT_TRUE(shownWelcome()) << "the guide leaves the welcome up";
    desktop::settle(300);
    key("Escape");
    ASSERT_TRUE(desktop::waitUntil([] { return !shownWindow("Pelmlight settings"); }, 2000));
    EXPECT_TRUE(shownWelcome());
    desktop::settle(200);
    key("shift+Tab");  // back to Coffee
    key("Return");
    ASSERT_TRUE(answered("Coffee (keep awake)"));
}

TEST_F(WelcomeOnDesktop, EscapeKeepsASavedWebsiteAction) {
    launch(R"({"GuideShown": true, "LastRunBuild": 21, "PelmDoes": ["website"]})");
    key("Escape");
    ASSERT_TRUE(answered("to keep the saved pull action"));
    EXPECT_TRUE(savedSoon({"website"}));
}

TEST_F(WelcomeOnDesktop, ATestRunShowsNeitherUnlessAskedAndTheHintAloneComesAtOnce) {
    start({"--hint"});
    EXPECT_TRUE(desktop::waitUntil([] { return shownWindow("Pelmlight hint").has_value(); }, 2000));
    desktop::settle(800);
    EXPECT_FALSE(shownWelcome());
    program.kill();

    start();
    desktop::settle(1200);
    EXPECT_FALSE(shownWelcome());
    EXPECT_FALSE(shownWindow("Pelmlight hint"));
}

TEST_F(WelcomeOnDesktop, StaysAboveAnotherProgramsWindow) {
    // The look only shapes how the window is drawn: the launch is still an ordinary one.
    launch({}, {"--appearance", "dark"});
    const QPoint inside = welcome.topLeft() + QPoint(30, 30);
    desktop::OtherWindow other(inside.x() - 100, inside.y() - 100, 400, 300);
    // A click on the other window: the window manager raises it and gives it the keyboard.
    desktop::movePointer(inside.x() - 60, inside.y() - 60);
    desktop::run("xdotool", {"click", "1"});
    desktop::settle(400);
    const QImage shot = desktop::screenshot();
    desktop::keep(shot, "welcome-above-another-window");
    EXPECT_LT(qGray(shot.pixel(inside)), 80) << "the welcome's dark backing, not the other window";
    EXPECT_TRUE(shownWelcome());
    // Picking still works with the pointer after the keyboard went elsewhere.
    click(card(3));
    EXPECT_TRUE(answered("Coffee (keep awake)"));
}

}  // namespace
