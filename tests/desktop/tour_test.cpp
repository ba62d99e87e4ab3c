// The guided tour in the real program, walked as a person would: started from the Help page, on with
// Next, its pull step done with a real pull of the light, and ended with Done. Where its controls are is
// read from the same panel laid out in this process, at the scale the program shows it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "panel_layout.h"
#include "settings_panel/settings_model.h"
#include "store/keys.h"
#include "ui/panel_style.h"

using namespace pelm;
using desktop::shownWindow;

namespace {

class TourOnDesktop : public LightOnDesktop {
  protected:
    // Starts the program in a fixed mode and opens the panel from the light.
    void startAndOpen(const QString& appearance) {
        mode_ = appearance;
        start({"--appearance", appearance});
        const QPoint onLight = light.frame.center();
        desktop::movePointer(onLight.x(), onLight.y());
        desktop::settle(150);
        desktop::run("xdotool", {"click", "3"});
        ASSERT_TRUE(desktop::waitUntil([] { return shownPanel().has_value(); }, 3000));
    }
    // From the Help page's button to the tour's pull step; `atStep` looks at steps 1 and 2 on the way.
    void startTourToThePullStep(const std::function<void(int)>& atStep = [](int) {}) {
        layout.show(std::nullopt, MenuTab::pullAction);
        click(layout.button(QStringLiteral("Help"), 100));
        layout.show(std::nullopt, MenuTab::guide);
        click(layout.button(QStringLiteral("Show the tour again")));
        ASSERT_TRUE(logged("tour started"));
        atStep(1);
        layout.show(1, MenuTab::pullAction);
        click(layout.button(QStringLiteral("Next")));
        atStep(2);
        layout.show(2, MenuTab::design);
        click(layout.button(QStringLiteral("Next")));
        // The panel steps aside for the pull.
        ASSERT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    }
    void click(const QRect& inPanel) { clickInPanel(inPanel); }
    void shoot(const QString& name) {
        desktop::settle(350);
        desktop::keep(desktop::screenshot(), QStringLiteral("tour-%1-%2").arg(name, mode_));
    }
    bool logged(const QString& text, int milliseconds = 3000) {
        return program.waitForOutput(QStringLiteral(" tour ") + text, milliseconds);
    }
    PanelLayout layout;

  private:
    QString mode_;
};

class TourInBothModes : public TourOnDesktop, public ::testing::WithParamInterface<const char*> {};

TEST_P(TourInBothModes, FromTheHelpPageThroughAPullToDone) {
    const bool dark = QString::fromLatin1(GetParam()) == u"dark";
    startAndOpen(GetParam());
    const QSize plain = shownPanel()->size();
    EXPECT_EQ(plain, QSize(737, 410));

    startTourToThePullStep([this](int step) {
        if (step == 1) {
            // The strip takes 84 points more, at the panel's scale.
            EXPECT_TRUE(
                desktop::waitUntil([] { return shownPanel() && shownPanel()->height() == 491; }, 2000));
            EXPECT_EQ(shownPanel()->width(), 737);
        }
        shoot(QString::number(step));
    });
    // The hint shows under the light.
    ASSERT_TRUE(
        desktop::waitUntil([] { return shownWindow(QStringLiteral("Pelmlight hint")).has_value(); }, 2000));
    shoot("3");

    pullThatCounts();
    ASSERT_TRUE(program.waitForOutput(" pull with Pull action", 3000));
    const auto pulledAt = std::chrono::steady_clock::now();
    EXPECT_TRUE(desktop::waitUntil([] { return !shownWindow(QStringLiteral("Pelmlight hint")); }, 2000));
    ASSERT_TRUE(desktop::waitUntil([] { return shownPanel().has_value(); }, 3000));
    const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - pulledAt).count();
    EXPECT_GT(after, 0.7) << "the panel comes back a second after the pull";
    EXPECT_FALSE(shownPanel()->intersects(light.frame));
    // Back on Look & Feel, with the Size segment ringed in the accent.
    desktop::settle(400);
    layout.show(4, MenuTab::lookFeel);
    const QRect size = layout.button(QStringLiteral("Size"));
    const QPoint onRing = shownPanel()->topLeft() + QPoint(size.center().x(), size.top() - 2);
    const QColor seen = desktop::screenshot().pixelColor(onRing);
    const QColor accent = PanelStyle::shared().colours(dark ? Mode::dark : Mode::light).accent;
    EXPECT_LT(std::abs(seen.red() - accent.red()) + std::abs(seen.green() - accent.green()) +
                  std::abs(seen.blue() - accent.blue()),
              90)
        << "at the Size segment's ring: " << seen.name().toStdString();
    const pelm::Value tab = program.settingsFile().at(QString(keys::MenuTab));
    ASSERT_TRUE(tab.text());
    EXPECT_EQ(*tab.text(), QStringLiteral("lookFeel"));
    shoot("4");

    click(layout.button(QStringLiteral("Next")));
    layout.show(5, MenuTab::pullAction);
    shoot("5");
    click(layout.button(QStringLiteral("Next")));
    layout.show(6, MenuTab::pullAction);
    shoot("6");
    click(layout.button(QStringLiteral("Done")));
    ASSERT_TRUE(logged("tour finished"));
    EXPECT_TRUE(desktop::waitUntil([plain] { return shownPanel() && shownPanel()->size() == plain; }, 2000));
    EXPECT_TRUE(desktop::waitUntil(
        [this] { return program.settingsFile().at(QString(keys::TourDone)).boolean() == true; }, 2000));
    EXPECT_FALSE(program.output().contains("not reopened"));
}

TEST_P(TourInBothModes, WhatsNewArrowsShowAgainFromHelpAndGoOnceSeen) {
    startAndOpen(GetParam());
    layout.show(std::nullopt, MenuTab::pullAction);
    click(layout.button(QStringLiteral("Help"), 100));
    layout.show(std::nullopt, MenuTab::guide);
    click(layout.button(QStringLiteral("Show what's new again")));
    ASSERT_TRUE(desktop::waitUntil(
        [this] { return program.settingsFile().contains(QString(keys::WhatsNewUnseen)); }, 2000));
    shoot("whats-new-help");
    click(layout.button(QStringLiteral("Pull action"), 100));
    shoot("whats-new-pull-action");
    // Leaving the page where they showed counts them as seen.
    layout.show(std::nullopt, MenuTab::pullAction);
    click(layout.button(QStringLiteral("Design"), 100));
    EXPECT_TRUE(desktop::waitUntil(
        [this] { return !program.settingsFile().contains(QString(keys::WhatsNewUnseen)); }, 2000));
    shoot("whats-new-seen");
}

// Without a pull, the tour's hint goes after ten seconds and the panel it hid comes back on the same step.
TEST_F(TourOnDesktop, ThePullStepsHintTimesOutAndThePanelComesBack) {
    startAndOpen(QStringLiteral("light"));
    startTourToThePullStep();
    // The ten seconds count from the step, which stepped the panel aside.
    QElapsedTimer sinceStep;
    sinceStep.start();
    ASSERT_TRUE(
        desktop::waitUntil([] { return shownWindow(QStringLiteral("Pelmlight hint")).has_value(); }, 2000));
    // For most of the ten seconds the panel stays away (timed in the plain build: the instrumented one, on a
    // busy machine, takes seconds of its own to show the hint).
    if (desktop::timingScale() == 1) {
        desktop::settle(int(std::max<qint64>(0, 6000 - sinceStep.elapsed())));
        EXPECT_FALSE(shownPanel());
    }
    EXPECT_TRUE(desktop::waitUntil([] { return !shownWindow(QStringLiteral("Pelmlight hint")); }, 7000));
    ASSERT_TRUE(desktop::waitUntil([] { return shownPanel().has_value(); }, 2000));
    // Still the pull step: "Skip this step" goes on without a pull, once the panel has come to rest.
    desktop::settle(400);
    layout.show(3, MenuTab::design);
    click(layout.button(QStringLiteral("Skip this step")));
    EXPECT_TRUE(logged("Pull it skipped"));
    layout.show(4, MenuTab::lookFeel);
    click(layout.button(QStringLiteral("Skip the tour")));
    EXPECT_TRUE(logged("tour skipped at step 4"));
}

// A music pull with nothing to play on the pull step: the panel that comes back leaves its note readable.
TEST_F(TourOnDesktop, ThePanelThatComesBackAfterThePullStepKeepsClearOfTheNote) {
    program.writeFile(program.settingsPath(), R"({"PelmDoes": ["music"]})");
    startAndOpen(QStringLiteral("light"));
    startTourToThePullStep();
    pullThatCounts();
    ASSERT_TRUE(program.waitForOutput("note shown under the bulb: \"Nothing to play yet", 4000))
        << program.output().toStdString();
    const auto note = [] { return shownWindow(QStringLiteral("Pelmlight note")); };
    ASSERT_TRUE(desktop::waitUntil([&] { return note().has_value(); }, 2000));
    ASSERT_TRUE(desktop::waitUntil([] { return shownPanel().has_value(); }, 3000));
    desktop::settle(300);
    const auto noteFrame = note();
    ASSERT_TRUE(noteFrame) << "the note is still up when the panel is back";
    shoot("pull-step-note");
    EXPECT_FALSE(shownPanel()->intersects(*noteFrame));
    EXPECT_FALSE(shownPanel()->intersects(light.frame));
}

// A first launch as after an installation, with no test switch: the welcome's answer starts the tour, which
// is walked to its end with a real pull on its pull step.
TEST_F(TourOnDesktop, AFirstLaunchGoesFromTheWelcomeThroughTheWholeTour) {
    program.start({"--appearance", "light"});
    ASSERT_TRUE(desktop::waitUntil([&] { return findLight().has_value(); }, 8000))
        << program.errors().toStdString();
    ASSERT_TRUE(desktop::waitUntil(
        [] { return shownWindow(QStringLiteral("Pelmlight welcome")).has_value(); }, 4000));
    ASSERT_TRUE(desktop::waitUntil([] { return desktop::hasKeyboard(QStringLiteral("Pelmlight welcome")); }));
    desktop::settle(300);
    desktop::run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(program.waitForOutput("Pelmlight welcome: chose Dark / Light change", 3000));
    EXPECT_TRUE(desktop::waitUntil(
        [this] {
            const ValueDict settings = program.settingsFile();
            const auto done = settings.find(QString(keys::TourDone));
            return done != settings.end() && done->second.boolean() == false;
        },
        2000));

    // The guide opens beside the light on the tour's first step, with room for its strip.
    ASSERT_TRUE(desktop::waitUntil([] { return shownPanel() && shownPanel()->height() == 491; }, 3000));
    desktop::settle(600);
    EXPECT_FALSE(shownWindow(QStringLiteral("Pelmlight hint")))
        << "the welcome's hint waits out from under the panel";
    shoot("first-launch-1");
    layout.show(1, MenuTab::pullAction);
    click(layout.button(QStringLiteral("Next")));
    layout.show(2, MenuTab::design);
    click(layout.button(QStringLiteral("Next")));
    ASSERT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    ASSERT_TRUE(
        desktop::waitUntil([] { return shownWindow(QStringLiteral("Pelmlight hint")).has_value(); }, 2000));

    const QString scheme = desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"});
    // Where the light hangs once it came in, with the design the answer left.
    lookAtLight();
    pullThatCounts();
    EXPECT_TRUE(desktop::waitUntil(
        [&] {
            return desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"}) !=
                   scheme;
        },
        3000))
        << "the chosen Dark / Light pull switched the desktop\n"
        << program.output().toStdString();
    EXPECT_TRUE(desktop::waitUntil([] { return !shownWindow(QStringLiteral("Pelmlight hint")); }, 2000));
    ASSERT_TRUE(desktop::waitUntil([] { return shownPanel() && shownPanel()->height() == 491; }, 3000));
    desktop::settle(400);
    layout.show(4, MenuTab::lookFeel);
    click(layout.button(QStringLiteral("Next")));
    layout.show(5, MenuTab::pullAction);
    click(layout.button(QStringLiteral("Next")));
    layout.show(6, MenuTab::pullAction);
    click(layout.button(QStringLiteral("Done")));
    EXPECT_TRUE(desktop::waitUntil([] { return shownPanel() && shownPanel()->height() == 410; }, 2000));
    EXPECT_TRUE(desktop::waitUntil(
        [this] { return program.settingsFile().at(QString(keys::TourDone)).boolean() == true; }, 2000));
    EXPECT_EQ(program.settingsFile().at(QString(keys::GuideShown)).boolean(), true);
}

INSTANTIATE_TEST_SUITE_P(Modes, TourInBothModes, ::testing::Values("light", "dark"));

}  // namespace
