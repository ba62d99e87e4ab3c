// The settings panel of the real program, opened and closed as a person would: a right-click on the
// light, Escape, a click elsewhere.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "panel_layout.h"
#include "store/keys.h"

namespace {

using desktop::trayIcon;

class SettingsPanelOnDesktop : public LightOnDesktop {
  protected:
    void openFromTheLight() {
        const QPoint at = light.frame.center();
        desktop::movePointer(at.x(), at.y());
        desktop::settle(150);
        desktop::run("xdotool", {"click", "3"});
        // Shown, and in its place: the same frame twice in a row, as a busy desktop may place it late.
        std::optional<QRect> last;
        ASSERT_TRUE(desktop::waitUntil(
            [&] {
                desktop::settle(100);
                const auto now = shownPanel();
                const bool same = now && now == last;
                last = now;
                return same;
            },
            3000));
        desktop::settle(200);
    }
    // A click on the tray icon; the panel it opened.
    std::optional<QRect> openFromTheTray() {
        if (!desktop::waitUntil([] { return trayIcon().has_value(); }, 3000)) return std::nullopt;
        const QPoint icon = trayIcon()->center();
        desktop::movePointer(icon.x(), icon.y());
        desktop::run("xdotool", {"click", "1"});
        desktop::waitUntil([] { return shownPanel().has_value(); }, 3000);
        return shownPanel();
    }
};

TEST_F(SettingsPanelOnDesktop, OpensBesideTheLightAndClosesOnEscapeOrAClickElsewhere) {
    start();
    openFromTheLight();
    const QRect panel = *shownPanel();
    EXPECT_FALSE(panel.intersects(light.frame)) << "the panel covers the light";
    // At the default scale of 97.5 % the panel is 737 × 410 points.
    EXPECT_EQ(panel.size(), QSize(737, 410));
    EXPECT_TRUE(program.waitForOutput("menu opened", 2000));
    // The panel has the keyboard, so Escape typed at the display reaches it.
    desktop::run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));

    openFromTheLight();
    desktop::movePointer(60, 900);
    desktop::run("xdotool", {"click", "1"});
    EXPECT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    const QImage after = desktop::screenshot();
    desktop::keep(after, "settings-panel-closed");
}

TEST_F(SettingsPanelOnDesktop, AClosedPanelWakesNothing) {
    start({"--unlit"});
    // Past the warm-up a second after launch and the pictures it makes.
    desktop::settle(3000);
    openFromTheLight();
    desktop::run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    // Off the light, whose hover fade is its own; then past what the opening started on the worker threads.
    desktop::movePointer(60, 900);
    desktop::settle(3000);
    ASSERT_TRUE(desktop::waitUntilQuiet(program.processId())) << "the closed panel never came to rest";
    QString threads;
    EXPECT_EQ(desktop::contextSwitchesWhile(program.processId(), desktop::wanderPointer, &threads), 0)
        << threads.toStdString();
}

TEST_F(SettingsPanelOnDesktop, TheTrayIconOpensAndClosesThePanel) {
    start();
    const auto opened = openFromTheTray();
    ASSERT_TRUE(opened.has_value());
    const QRect panel = *opened;
    EXPECT_GT(panel.top(), trayIcon()->top()) << "the panel opens below the bar";
    EXPECT_FALSE(panel.intersects(light.frame));
    desktop::settle(300);
    // One click on the icon closes the open panel, and does not open it again.
    desktop::run("xdotool", {"click", "1"});
    EXPECT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    desktop::settle(800);
    EXPECT_FALSE(shownPanel());
}

TEST_F(SettingsPanelOnDesktop, TheTrayIconIsDrawnInTheBarsInkFromItsFirstShowing) {
    // Light Mode in a dark bar: the mode alone would ask for a dark ink.
    desktop::run("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"});
    program.start({"--unlit"});
    // The first look at the screen in which the icon has been drawn: pixels of its window that are not
    // the bar's.
    std::optional<QRect> icon;
    QImage screen;
    QColor bar;
    std::vector<QColor> ink;
    ASSERT_TRUE(desktop::waitUntil(
        [&] {
            icon = trayIcon();
            if (!icon) return false;
            screen = desktop::screenshot();
            bar = screen.pixelColor(icon->left() - 2, icon->center().y());
            ink.clear();
            for (int y = icon->top(); y <= icon->bottom(); ++y) {
                for (int x = icon->left(); x <= icon->right(); ++x) {
                    const QColor pixel = screen.pixelColor(x, y);
                    if (std::abs(pixel.lightness() - bar.lightness()) > 6) ink.push_back(pixel);
                }
            }
            return ink.size() > 10;
        },
        5000));
    desktop::keep(screen.copy(icon->adjusted(-40, -4, 40, 4)), "tray-icon-first-drawn");
    ASSERT_LT(bar.lightnessF(), 0.5) << "the test desktop's bar is dark";
    const auto lighter =
        std::count_if(ink.begin(), ink.end(), [&](QColor c) { return c.lightness() > bar.lightness(); });
    EXPECT_EQ(lighter, long(ink.size())) << "pixels of the icon darker than the bar";
}

TEST_F(SettingsPanelOnDesktop, ARightClickOnTheLightMovesThePanelFromTheTrayIconBesideTheLight) {
    start();
    const auto underIcon = openFromTheTray();
    ASSERT_TRUE(underIcon.has_value());
    ASSERT_TRUE(program.waitForOutput("menu opened", 2000));

    openFromTheLight();
    EXPECT_EQ(program.output().count("menu opened"), 2);
    EXPECT_FALSE(desktop::waitUntil([] { return !shownPanel(); }, 1500))
        << "the right-click closed the panel";
    // Beside the light, level with it (where the icon's place was off the light already, that is the same).
    const auto beside = shownPanel();
    ASSERT_TRUE(beside.has_value());
    EXPECT_FALSE(beside->intersects(light.frame));
    EXPECT_TRUE(beside->right() < light.frame.left() || beside->left() > light.frame.right());
    EXPECT_LT(beside->top(), light.frame.bottom());
    EXPECT_EQ(beside->size(), underIcon->size());
}

// Once an item is chosen by typing its path into the chooser and Return, the panel that the chooser lay over
// has the keyboard again as the window that is active: Super with a letter edits its text as Control does.
TEST_F(SettingsPanelOnDesktop, AfterAPathTypedIntoTheItemChooserThePanelEditsTextAgain) {
    program.writeFile(program.settingsPath(),
                      R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "PelmDoes": ["openItem"],
                          "WebsiteAddress": ""})");
    QTemporaryDir folder;
    const QString item = QDir(folder.path()).filePath(QStringLiteral("Reading list.txt"));
    ASSERT_TRUE(QFile(item).open(QIODevice::WriteOnly));
    start();
    openFromTheLight();
    PanelLayout layout;
    layout.model.setActions({pelm::Settings::Action::openItem});
    layout.show(std::nullopt, pelm::MenuTab::pullAction);
    clickInPanel(layout.button(QStringLiteral("Choose an app, file or folder")));
    ASSERT_TRUE(desktop::waitUntil([] {
        return desktop::run("xdotool", {"getwindowfocus", "getwindowname"}).trimmed() ==
               QStringLiteral("Choose what a pull opens");
    }));
    desktop::run("xdotool", {"type", "--delay", "10", item});
    desktop::run("xdotool", {"key", "Return"});
    ASSERT_TRUE(desktop::waitUntil(
        [&] { return program.settingsFile().contains(QString(pelm::keys::OpenItemBookmark)); }));
    // The chooser gone, the panel is shown and has the keyboard again before it is clicked and typed into.
    const auto panelHasTheKeyboard = [] {
        return desktop::run("xdotool", {"getwindowfocus", "getwindowname"}).trimmed() ==
               QStringLiteral("Pelmlight settings");
    };
    ASSERT_TRUE(desktop::waitUntil([&] { return shownPanel().has_value() && panelHasTheKeyboard(); }));

    clickInPanel(layout.button(QStringLiteral("Open a website")));
    layout.model.setActions({pelm::Settings::Action::website});
    layout.show(std::nullopt, pelm::MenuTab::pullAction);
    clickInPanel(layout.textBox());
    const auto address = [&] {
        const auto settings = program.settingsFile();
        const auto found = settings.find(QString(pelm::keys::WebsiteAddress));
        return found == settings.end() || !found->second.text() ? QString() : *found->second.text();
    };
    desktop::run("xdotool", {"type", "--delay", "20", "pelmlight.example"});
    ASSERT_TRUE(desktop::waitUntil([&] { return address() == QStringLiteral("pelmlight.example"); }))
        << address().toStdString();
    // Super+A selects it all, and what is typed then takes its place.
    desktop::run("xdotool", {"key", "super+a"});
    desktop::run("xdotool", {"type", "--delay", "20", "brindle.example"});
    EXPECT_TRUE(desktop::waitUntil([&] { return address() == QStringLiteral("brindle.example"); }))
        << address().toStdString();
}

// With many designs the Design page scrolls: the wheel brings the last of them in sight and a click picks it.
TEST_F(SettingsPanelOnDesktop, WithManyDesignsTheLastIsScrolledToAndPickedWithAClick) {
    // A copy of the program's bundle with forty copies of one of its designs, under other names, after it.
    QTemporaryDir copy;
    const QString bundle = QDir(copy.path()).filePath(QStringLiteral("Pelmlight"));
    desktop::run("cp", {"-r", QFileInfo(QStringLiteral(PELM_EXECUTABLE)).absolutePath(), bundle});
    const QDir designs(bundle + QStringLiteral("/resources/Designs"));
    for (int i = 1; i <= 40; ++i) {
        const QString folder = designs.filePath(QStringLiteral("50-copy-%1").arg(i));
        desktop::run("cp", {"-r", designs.filePath(QStringLiteral("00-edison")), folder});
        QFile file(folder + QStringLiteral("/design.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject design = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        design[QStringLiteral("name")] = QStringLiteral("Edison %1").arg(i);
        design[QStringLiteral("order")] = 100 + i;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(design).toJson());
    }
    program.writeFile(program.settingsPath(),
                      R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "MenuTab": "design"})");
    start({}, bundle + QStringLiteral("/pelmlight"));
    openFromTheLight();

    // The same panel laid out here, scrolled to its end, says where the last tile is then.
    PanelLayout layout(bundle);
    layout.show(std::nullopt, pelm::MenuTab::design);
    auto* grid = layout.view->findChild<QScrollArea*>();
    ASSERT_TRUE(grid);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    const QRect last = layout.button(QStringLiteral("Design: Edison 40"));
    ASSERT_FALSE(last.isEmpty());
    // The wheel over the grid, well past its end.
    const QPoint overGrid = shownPanel()->topLeft() + grid->mapTo(layout.view, grid->rect().center());
    desktop::movePointer(overGrid.x(), overGrid.y());
    desktop::run("xdotool", {"click", "--repeat", "40", "--delay", "15", "5"});
    clickInPanel(last);
    EXPECT_TRUE(desktop::waitUntil([&] {
        const auto settings = program.settingsFile();
        const auto found = settings.find(QString(pelm::keys::Design));
        return found != settings.end() && found->second.text() && *found->second.text() == "50-copy-40";
    })) << program.output().toStdString();
    desktop::keep(desktop::screenshot(), "settings-panel-many-designs");
}

TEST_F(SettingsPanelOnDesktop, TheFirstArrowKeyOfEveryOpeningStepsTheSidebar) {
    start();
    const auto savedTab = [&] {
        const auto settings = program.settingsFile();
        const auto found = settings.find(QStringLiteral("MenuTab"));
        return found == settings.end() || !found->second.text() ? QString() : *found->second.text();
    };
    openFromTheLight();
    desktop::run("xdotool", {"key", "Down"});
    EXPECT_TRUE(desktop::waitUntil([&] { return savedTab() == "design"; }, 2000)) << savedTab().toStdString();
    // The keyboard moves on to the page's controls; the next opening gives it back to the sidebar.
    desktop::run("xdotool", {"key", "Tab", "Tab"});
    desktop::run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    openFromTheLight();
    desktop::run("xdotool", {"key", "Up"});
    EXPECT_TRUE(desktop::waitUntil([&] { return savedTab() == "pullAction"; }, 2000))
        << savedTab().toStdString();
}

TEST_F(SettingsPanelOnDesktop, TheGripScalesThePanelThoughTheDragIsReadLateAndTheScaleStays) {
    start();
    openFromTheLight();
    const QRect before = *shownPanel();
    const QPoint grip = before.bottomRight() - QPoint(8, 8);
    desktop::movePointer(grip.x(), grip.y());
    desktop::settle(100);
    // The program reads the whole drag once it is over, as on a busy machine: the pointer has left the panel
    // by then, and the press still counts where it was made, on the grip, not as a click elsewhere.
    ::kill(pid_t(program.processId()), SIGSTOP);
    desktop::run("xdotool", {"mousedown", "1"});
    for (int step = 1; step <= 10; ++step) desktop::movePointer(grip.x() + 8 * step, grip.y() + 8 * step);
    desktop::run("xdotool", {"mouseup", "1"});
    ::kill(pid_t(program.processId()), SIGCONT);
    ASSERT_TRUE(program.waitForOutput("menu size dragged to", 2000));
    const QRect after = *shownPanel();
    EXPECT_GT(after.width(), before.width());
    EXPECT_NEAR(double(after.width()) / after.height(), 756.0 / 420, 0.01) << "the panel keeps its shape";
    EXPECT_EQ(after.top(), before.top());
    desktop::keep(desktop::screenshot(), "settings-panel-grown");
    // The chosen scale is stored: the next opening has the same size.
    desktop::run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    openFromTheLight();
    EXPECT_EQ(shownPanel()->size(), after.size());
}

}  // namespace
