// What a person meets on each desktop the program is tried on, X11 and Wayland sessions alike, checked
// from outside the program: a window of another program fills the screen beneath the light, and the real
// pointer and keys come from the X server the desktop runs in. Run on every test desktop (scripts/desktop's
// WM=xfwm4, gnome, kwin, gnome-wayland and kwin-wayland).

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "probe_window.h"
#include "program.h"

using desktop::input;
using desktop::waitUntil;
using pelm::ValueDict;

namespace {

bool plasma() {
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"));
}

// The desktop's colour scheme as another program of the same user reads it.
QString desktopScheme(const Program& program) {
    if (!plasma())
        return desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"}).trimmed();
    QProcess reader;
    reader.setProcessEnvironment(const_cast<Program&>(program).environment());
    reader.start("kreadconfig5", {"--file", "kdeglobals", "--group", "General", "--key", "ColorScheme"});
    reader.waitForFinished(5000);
    return QString::fromLocal8Bit(reader.readAllStandardOutput()).trimmed();
}

// How far a pixel lies from another, channel by channel.
int difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// What the light changed on the screen inside its window's box, against a picture taken before it came.
struct Drawn {
    QRect box;                // round every pixel it changed clearly
    int widestRow = -1;       // the row where it is widest: through its body
    int left = 0, right = 0;  // that row's ends
    long long strength = 0;   // every change added up: it grows with the window's opacity
};

Drawn drawnLight(const QImage& before, const QImage& after, const QRect& window) {
    Drawn d;
    const QRect area = window.adjusted(-12, -12, 12, 12).intersected(after.rect());
    int widest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int left = -1, right = -1;
        for (int x = area.left(); x <= area.right(); ++x) {
            const int change = difference(before.pixel(x, y), after.pixel(x, y));
            d.strength += change;
            if (change < 90) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) continue;
        d.box = d.box.united(QRect(QPoint(left, y), QPoint(right, y)));
        if (right - left > widest) widest = right - left, d.widestRow = y, d.left = left, d.right = right;
    }
    return d;
}

class Sessions : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(probe.ready()) << probe.lines().join('\n').toStdString();
        // The screen without the light, once the desktop's own animations are over: two pictures in a row
        // the same.
        waitUntil(
            [&] {
                desktop::settle(150);
                QImage now = desktop::screenshot();
                const bool same = now == empty;
                empty = std::move(now);
                return same;
            },
            8000);
    }
    void TearDown() override {
        if (!schemeBefore.isEmpty() && !plasma())
            desktop::run("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", schemeBefore});
    }

    // Starts the program with these settings and waits for its light to hang still, drawn.
    void start(const QByteArray& settings) {
        program.writeFile(program.settingsPath(), settings);
        program.start({"--log-events"});
        ASSERT_TRUE(waitUntil([] { return findLight().has_value(); }, 8000))
            << program.errors().toStdString();
        ASSERT_TRUE(program.waitForOutput("Pelm started", 8000));
        // Drawn, and still (a compositor may show a new window a while after it maps).
        const QImage last = stillScreen();
        light = drawnLight(empty, last, findLight()->frame);
        desktop::keep(last, QStringLiteral("sessions-light"));
        ASSERT_GT(light.widestRow, 0) << "the light is drawn";
    }
    // The screen once nothing moves on it, the light drawn: two pictures in a row the same.
    QImage stillScreen() {
        QImage last;
        EXPECT_TRUE(waitUntil(
            [&] {
                desktop::settle(150);
                QImage now = desktop::screenshot();
                const bool same = now == last;
                last = std::move(now);
                const auto window = findLight();
                return same && window && drawnLight(empty, last, window->frame).widestRow > 0;
            },
            8000));
        return last;
    }
    QPoint bodyMiddle() const { return {(light.left + light.right) / 2, light.widestRow}; }
    // The hand comes onto the light low on its body, sees it brighten, and draws it down: a pull that
    // counts.
    void pullTheLight() {
        const QPoint at(bodyMiddle().x(), (light.widestRow + light.box.bottom()) / 2);
        const QRect window = findLight()->frame;
        input({"mousemove", QString::number(at.x() - 1), QString::number(at.y() - 1)});
        input({"mousemove", QString::number(at.x()), QString::number(at.y())});
        EXPECT_TRUE(waitUntil(
            [&] { return drawnLight(empty, desktop::screenshot(), window).strength > light.strength * 1.6; },
            5000));
        input({"mousedown", "1"});
        for (int down = 6; down <= 90; down += 6)
            input({"mousemove", QString::number(at.x()), QString::number(at.y() + down)});
        input({"mouseup", "1"});
        EXPECT_TRUE(waitUntil([&] { return program.output().contains(" pull with Pull action"); }, 5000))
            << program.output().toStdString();
    }
    // A right-click on the light's body, as a person opens the settings; whether the panel came.
    bool openPanelFromTheLight() {
        input({"mousemove", QString::number(bodyMiddle().x()), QString::number(bodyMiddle().y())});
        desktop::settle(200);
        input({"click", "3"});
        return waitUntil([] { return desktop::shownWindow("Pelmlight settings").has_value(); }, 5000);
    }

    ProbeWindow probe;
    Program program;
    QImage empty;
    Drawn light;
    QString schemeBefore = desktopScheme(program);
};

}  // namespace

TEST_F(Sessions, AClickBesideTheLightAtRestReachesTheWindowBeneath) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21})");
    const int y = light.widestRow;
    // Six pixels out from either side of its body, and well below it.
    for (const QPoint beside : {QPoint(light.right + 6, y), QPoint(light.left - 6, y),
                                QPoint(bodyMiddle().x(), light.box.bottom() + 12)}) {
        probe.mark();
        ASSERT_TRUE(probe.pointerSeenAt(beside.x(), beside.y()))
            << beside.x() << "," << beside.y() << "\n"
            << probe.lines().mid(probe.lines().size() - 8).join('\n').toStdString();
        input({"click", "1"});
        EXPECT_TRUE(waitUntil([&] { return !probe.clicksSinceMark().isEmpty(); }))
            << "a click at " << beside.x() << "," << beside.y() << " beside the light at " << light.box.x()
            << "," << light.box.y() << " " << light.box.width() << "x" << light.box.height();
    }
    // On the light, a right-click is the light's: it opens the settings, and the window beneath hears none.
    probe.mark();
    EXPECT_TRUE(openPanelFromTheLight());
    EXPECT_TRUE(probe.clicksSinceMark().isEmpty());
}

// Inside the light's window but off the light, beside its cord and above its body, a click is the window
// beneath's too: at launch, and once the light has come to rest after a pull's swing.
TEST_F(Sessions, AClickInsideTheLightsBoxButOffTheLightReachesTheWindowBeneath) {
    if (plasma() && !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty())
        GTEST_SKIP() << "KWin gives an Xwayland window every click inside its box (the README says so)";
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "PelmDoes": ["fidget"]})");
    const QImage shot = stillScreen();
    // The cord: the drawn column nearest the body's middle, a little below the window's top edge.
    const QRect window = findLight()->frame;
    int bodyTop = light.widestRow;
    while (bodyTop > light.box.top()) {
        int width = 0;
        for (int x = light.left; x <= light.right; ++x)
            width += difference(empty.pixel(x, bodyTop - 1), shot.pixel(x, bodyTop - 1)) >= 90;
        if (width < (light.right - light.left) / 3) break;
        --bodyTop;
    }
    const int cordY = (window.top() + bodyTop) / 2;
    int cordX = bodyMiddle().x(), strongest = 0;
    for (int x = light.left; x <= light.right; ++x) {
        const int change = difference(empty.pixel(x, cordY), shot.pixel(x, cordY));
        if (change > strongest) strongest = change, cordX = x;
    }
    const QList<QPoint> off = {QPoint(cordX + 10, cordY), QPoint(cordX - 10, cordY),
                               QPoint(light.left + 4, bodyTop - 10), QPoint(light.right - 4, bodyTop - 10)};
    // Of the clicks at those points, each tried once more at rest when it was lost, how many the window
    // beneath heard. Mutter gives the window its whole box again for a moment whenever it is drawn anew, as
    // when it flickers on its own, so a click now and then still goes to the light's window (the README
    // says so); without the region taken again at rest none would reach the window beneath.
    auto clicksGoBeneath = [&](const char* when) {
        const QRect box = findLight()->frame;
        int heardCount = 0;
        QStringList lost;
        for (const QPoint at : off) {
            ASSERT_TRUE(box.contains(at))
                << when << ": " << at.x() << "," << at.y() << " outside the window " << box.x() << ","
                << box.y() << " " << box.width() << "x" << box.height();
            bool heard = false;
            for (int attempt = 0; attempt < 2 && !heard; ++attempt) {
                if (attempt > 0) stillScreen();
                probe.mark();
                ASSERT_TRUE(probe.pointerSeenAt(at.x(), at.y()))
                    << when << ": " << at.x() << "," << at.y() << "\n"
                    << probe.lines().mid(probe.lines().size() - 8).join('\n').toStdString();
                input({"click", "1"});
                heard = waitUntil([&] { return !probe.clicksSinceMark().isEmpty(); });
            }
            if (heard)
                ++heardCount;
            else
                lost << QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        }
        std::cout << when << ": the window beneath heard " << heardCount << " of " << off.size()
                  << " clicks inside the light's box\n";
        EXPECT_GE(heardCount, off.size() - 1)
            << when << ": lost " << lost.join(' ').toStdString() << " (cord at " << cordX << ", body from "
            << bodyTop << ") in the window " << box.x() << "," << box.y() << " " << box.width() << "x"
            << box.height();
    };
    clicksGoBeneath("at launch");
    EXPECT_FALSE(program.output().contains(" pull with Pull action"));
    pullTheLight();
    // At rest again, faded to its resting opacity and the caption gone: the window's box is the resting
    // one, as it was at launch.
    input({"mousemove", QString::number(probe.origin().x() + 200), QString::number(empty.height() / 2)});
    EXPECT_TRUE(waitUntil([&] { return findLight()->frame == window; }, 8000));
    stillScreen();
    clicksGoBeneath("after a pull");
}

TEST_F(Sessions, TheRestingOpacityShowsInThePixels) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "RestingOpacity": 0.5})");
    const QRect window = findLight()->frame;
    const long long resting = light.strength;
    // Under the pointer the light comes to full opacity.
    input({"mousemove", QString::number(bodyMiddle().x()), QString::number(bodyMiddle().y())});
    long long hovered = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            hovered = drawnLight(empty, desktop::screenshot(), window).strength;
            return hovered > resting * 1.6;
        },
        5000))
        << "resting " << resting << ", hovered " << hovered;
    // And back to half once it leaves.
    input({"mousemove", "40", QString::number(empty.height() - 40)});
    long long after = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            after = drawnLight(empty, desktop::screenshot(), window).strength;
            return after < hovered * 0.65;
        },
        5000))
        << "hovered " << hovered << ", after " << after;
}

TEST_F(Sessions, APullSwitchesTheDesktopsSchemeAsAnotherProgramReadsIt) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "RestingOpacity": 0.5})");
    const QString before = desktopScheme(program);
    pullTheLight();
    EXPECT_TRUE(waitUntil([&] { return desktopScheme(program) != before; }, 5000)) << before.toStdString();
}

// The credit caption under the light stays while a still pointer rests on its lines, past the seconds it
// shows for by itself, and closes once the pointer has gone to the window beneath.
TEST_F(Sessions, TheCaptionStaysUnderAStillPointerAndClosesOnceItLeaves) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "PelmDoes": ["fidget"]})");
    pullTheLight();
    std::optional<QRect> caption;
    ASSERT_TRUE(
        waitUntil([&] { return (caption = desktop::shownWindow("Pelmlight caption")).has_value(); }, 5000));
    // On the maker's line, the lower one, and still there.
    const QPoint line(caption->center().x(), caption->bottom() - 13);
    input({"mousemove", QString::number(line.x()), QString::number(line.y())});
    EXPECT_FALSE(waitUntil([] { return !desktop::shownWindow("Pelmlight caption").has_value(); }, 6000))
        << "the caption closed under the pointer";
    // The hand moves down off it, a few pixels at a time, and on.
    for (int y = line.y(); y < caption->bottom() + 40; y += 4)
        input({"mousemove", QString::number(line.x()), QString::number(y)});
    input({"mousemove", QString::number(probe.origin().x() + 200), QString::number(empty.height() / 2)});
    EXPECT_TRUE(waitUntil([] { return !desktop::shownWindow("Pelmlight caption").has_value(); }, 6000));
}

// A right-click on the light while the panel is open is a click outside the panel, and also the light's own
// request for it: the panel stays, beside the light.
TEST_F(Sessions, ARightClickOnTheLightWhileThePanelIsOpenKeepsItOpenBesideTheLight) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21})");
    ASSERT_TRUE(openPanelFromTheLight());
    const auto openings = [&] { return program.output().count(QStringLiteral("menu opened")); };
    ASSERT_TRUE(waitUntil([&] { return openings() == 1; }));
    for (int click = 2; click <= 3; ++click) {
        input({"click", "3"});
        ASSERT_TRUE(waitUntil([&] { return openings() == click; })) << program.output().toStdString();
        // The watch for clicks elsewhere acts a tenth of a second after the click it hears.
        EXPECT_FALSE(waitUntil([] { return !desktop::shownWindow("Pelmlight settings").has_value(); }, 1500))
            << "right-click " << click << " closed the panel";
    }
    const auto panel = desktop::shownWindow("Pelmlight settings");
    ASSERT_TRUE(panel.has_value());
    const QRect window = findLight()->frame;
    EXPECT_FALSE(panel->intersects(light.box));
    EXPECT_TRUE(panel->right() < window.center().x() || panel->left() > window.center().x());
    EXPECT_LT(panel->top(), window.bottom());
}

TEST_F(Sessions, ThePanelTakesTheKeyboardAndGivesItBack) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "PelmDoes": ["website"],
              "WebsiteAddress": ""})");
    probe.mark();
    ASSERT_TRUE(openPanelFromTheLight());
    const QString panel =
        desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight settings$"}).trimmed();
    EXPECT_TRUE(waitUntil([&] { return desktop::run("xdotool", {"getwindowfocus"}).trimmed() == panel; }));
    // Under Wayland the compositor moves the keyboard after the display's focus: the other window hears
    // that it lost it.
    EXPECT_TRUE(waitUntil([&] { return !probe.hasKeyboard(); }, 3000));
    // The sidebar steps down a page and back: the panel heard the keys, and the page it shows is kept.
    auto shownTab = [&] {
        const ValueDict settings = program.settingsFile();
        const auto tab = settings.find(QStringLiteral("MenuTab"));
        return tab != settings.end() && tab->second.text() ? *tab->second.text() : QString();
    };
    input({"key", "Down"});
    EXPECT_TRUE(waitUntil([&] { return shownTab() == "design"; })) << shownTab().toStdString();
    input({"key", "Up"});
    EXPECT_TRUE(waitUntil([&] { return shownTab() == "pullAction"; })) << shownTab().toStdString();
    // Typed text: Tab on through the page until a letter lands in the website box, as the settings file
    // shows it; letters typed on the other controls do nothing.
    auto address = [&] {
        const ValueDict settings = program.settingsFile();
        const auto found = settings.find(QStringLiteral("WebsiteAddress"));
        return found != settings.end() && found->second.text() ? *found->second.text() : QString();
    };
    bool typed = false;
    for (int tabs = 0; tabs < 30 && !typed; ++tabs) {
        input({"type", "x"});
        typed = waitUntil([&] { return address().contains(QLatin1Char('x')); }, 300);
        if (!typed) input({"key", "Tab"});
    }
    EXPECT_TRUE(typed) << "no typed letter reached the website box";
    input({"key", "Escape"});
    EXPECT_TRUE(waitUntil([] { return !desktop::shownWindow("Pelmlight settings").has_value(); }, 5000));
    EXPECT_TRUE(probe.keysSinceMark().isEmpty()) << probe.keysSinceMark().join(' ').toStdString();
    // The keyboard is the other window's again: it hears a key typed now, or, where the display tells, the
    // display has given it the keyboard (GTK 4 under xfwm4 takes keys only after a focus change of its own).
    // A compositor that hands the keyboard back late, on a busy machine, loses the keys typed before: the
    // key is typed again until it lands.
    const QString probeWindow =
        desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight probe$"}).trimmed();
    EXPECT_TRUE(waitUntil(
        [&] {
            input({"key", "a"});
            return waitUntil(
                [&] {
                    return probe.keysSinceMark().contains(QStringLiteral("key a")) ||
                           (!probeWindow.isEmpty() &&
                            desktop::run("xdotool", {"getwindowfocus"}).trimmed() == probeWindow);
                },
                500);
        },
        8000))
        << "the keyboard is at " << desktop::run("xdotool", {"getwindowfocus"}).trimmed().toStdString()
        << ", the other window is " << probeWindow.toStdString();
}

// The hand's gestures with a key held, while another program's window has the keyboard (under Wayland a
// native window, whose keys Xwayland does not know): Alt-drag moves the light and keeps its place,
// Alt+double-click puts it back, Ctrl-click opens the settings. The other window hears no click and none
// of the keys typed after, and has the keyboard again.
class SessionsModifiers : public Sessions {
  protected:
    bool wayland() const { return !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty(); }
    std::optional<double> savedOffset() {
        const ValueDict settings = program.settingsFile();
        const auto found = settings.find(QStringLiteral("CordOffsetFromRight"));
        if (found == settings.end() || !found->second.number()) return std::nullopt;
        return *found->second.number();
    }
    int lightX() {
        const auto window = findLight();
        return window ? window->frame.center().x() : -1;
    }
    // A press held as a person holds it: where the desktop lends the program the keyboard for it, until the
    // other window has lost it. How long that took, in milliseconds; 0 where nothing is lent.
    qint64 press() {
        QElapsedTimer held;
        held.start();
        input({"mousedown", "1"});
        if (!wayland()) return 0;
        EXPECT_TRUE(waitUntil([&] { return !probe.hasKeyboard(); }, 3000)) << "the keyboard was not lent";
        return held.elapsed();
    }
    // The other window has the keyboard again, and a key typed now reaches it.
    void keyboardIsBack(const char* after) {
        EXPECT_TRUE(waitUntil([&] { return probe.hasKeyboard(); }, 3000)) << after;
        input({"key", "k"});
        EXPECT_TRUE(waitUntil([&] { return probe.keysSinceMark().contains(QStringLiteral("key k")); }, 3000))
            << after << ": " << probe.lines().mid(probe.lines().size() - 8).join(' ').toStdString();
        EXPECT_TRUE(probe.clicksSinceMark().isEmpty()) << after;
        probe.mark();
    }
};

TEST_F(SessionsModifiers, AltDragMovesTheLightAndAltDoubleClickPutsItBack) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "PelmDoes": ["fidget"]})");
    const int restX = lightX();
    const QPoint at = bodyMiddle();
    probe.mark();
    input({"mousemove", QString::number(at.x()), QString::number(at.y())});
    input({"keydown", "alt"});
    QElapsedTimer decided;
    decided.start();
    const qint64 lent = press();
    // The hand starts sideways a pixel at a time: the light follows from one of the first steps.
    int x = at.x();
    bool follows = false;
    while (!follows && x > at.x() - 9) {
        input({"mousemove", QString::number(--x), QString::number(at.y())});
        follows = waitUntil([&] { return lightX() < restX - 3; }, 500);
    }
    EXPECT_TRUE(follows) << "the light did not follow the Alt-drag";
    std::cout << "Alt-drag: keyboard lent after " << lent << " ms, the light followed after "
              << decided.elapsed() << " ms, " << at.x() - x << " px" << std::endl;
    while (x > at.x() - 240) {
        x -= 20;
        input({"mousemove", QString::number(x), QString::number(at.y())});
    }
    input({"mouseup", "1"});
    input({"keyup", "alt"});
    // The nested desktops speed the pointer up as a real one does: the light goes where the pointer went,
    // at least 200 px, and its place is kept as the cord's distance from the screen's right edge.
    EXPECT_TRUE(waitUntil([&] { return savedOffset() && lightX() < restX - 200; }, 5000))
        << lightX() << " from " << restX;
    EXPECT_NEAR(lightX(), empty.width() - savedOffset().value_or(0), 12);
    EXPECT_FALSE(program.output().contains(" pull with Pull action")) << "the move pulled";
    keyboardIsBack("after the Alt-drag");
    desktop::keep(desktop::screenshot(), QStringLiteral("sessions-moved"));

    // Alt+double-click on the moved light: back to where it hung.
    const QPoint moved(at.x() + lightX() - restX, at.y());
    input({"mousemove", QString::number(moved.x()), QString::number(moved.y())});
    input({"keydown", "alt"});
    press();
    input({"mouseup", "1"});
    input({"mousedown", "1"});
    input({"mouseup", "1"});
    input({"keyup", "alt"});
    EXPECT_TRUE(
        waitUntil([&] { return program.output().contains("Alt + double-click: position reset"); }, 5000))
        << program.output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !savedOffset(); }, 5000));
    EXPECT_TRUE(waitUntil([&] { return std::abs(lightX() - restX) <= 12; }, 5000))
        << lightX() << " " << restX;
    keyboardIsBack("after the Alt+double-click");
}

TEST_F(SessionsModifiers, CtrlClickOpensTheSettings) {
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "PelmDoes": ["fidget"]})");
    probe.mark();
    input({"mousemove", QString::number(bodyMiddle().x()), QString::number(bodyMiddle().y())});
    input({"keydown", "ctrl"});
    press();
    input({"mouseup", "1"});
    input({"keyup", "ctrl"});
    EXPECT_TRUE(waitUntil([] { return desktop::shownWindow("Pelmlight settings").has_value(); }, 5000));
    EXPECT_FALSE(program.output().contains(" pull with Pull action")) << "the click pulled";
    // A person presses Escape once the settings are in front and have the keyboard.
    EXPECT_TRUE(waitUntil([] { return desktop::hasKeyboard(QStringLiteral("Pelmlight settings")); }, 5000))
        << "the settings did not get the keyboard";
    input({"key", "Escape"});
    EXPECT_TRUE(waitUntil([] { return !desktop::shownWindow("Pelmlight settings").has_value(); }, 5000));
    // Ctrl itself went down while the other window had the keyboard; nothing else reached it.
    QStringList heard = probe.keysSinceMark();
    heard.removeAll(QStringLiteral("key Control_L"));
    EXPECT_TRUE(heard.isEmpty()) << heard.join(' ').toStdString();
    keyboardIsBack("after the settings closed");
}

// Over a full-screen window the light hides, where the display tells the program of that window. A native
// Wayland window is not seen by a program on Xwayland at all: there the light stays (the README says so).
TEST(SessionsFullScreen, TheLightHidesOverAFullScreenWindowWhereTheDisplayTellsOfIt) {
    if (!qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty())
        GTEST_SKIP() << "a full-screen native Wayland window is invisible to a program on Xwayland";
    Program program;
    program.writeFile(program.settingsPath(),
                      R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21})");
    program.start({"--log-events"});
    ASSERT_TRUE(waitUntil([] { return findLight().has_value(); }, 8000)) << program.errors().toStdString();
    ASSERT_TRUE(program.waitForOutput("Pelm started", 8000));
    // A window goes full screen in front of the desktop that the light hung over.
    ProbeWindow probe(ProbeWindow::Size::fullScreen);
    ASSERT_TRUE(probe.ready());
    EXPECT_TRUE(waitUntil([&] { return program.output().contains("full screen: fade out starts"); }, 8000))
        << program.output().toStdString();
    // Nothing of it shows once the fade is over: the screen is the full-screen window's alone.
    const QRect window = findLight()->frame;
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage shot = desktop::screenshot();
            const QRgb ground = shot.pixel(window.center().x(), shot.height() - 20);
            for (int y = window.top(); y <= window.bottom(); y += 2) {
                for (int x = window.left(); x <= window.right(); x += 2) {
                    if (difference(shot.pixel(x, y), ground) > 60) return false;
                }
            }
            return true;
        },
        5000));
}

// Under X11 the light grabs the pull shortcut's keys on the display: they pull while another program's window
// has the keyboard, and that window hears them not. (The Wayland sessions hand the keys to the desktop
// itself; their own tests check them there.)
TEST_F(Sessions, UnderX11TheShortcutPullsWhileAnotherWindowHasTheKeyboard) {
    if (!qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty()) GTEST_SKIP() << "the Wayland sessions' own tests";
    start(R"({"GuideShown": true, "TourDone": true, "LastRunBuild": 21, "PelmDoes": ["fidget"],
              "PullShortcut": {"keyCode": 35, "modifiers": 6144, "label": "⌃⌥P"}})");
    probe.mark();
    input({"key", "b"});
    ASSERT_TRUE(waitUntil([&] { return probe.keysSinceMark().contains(QStringLiteral("key b")); }))
        << "the other window has the keyboard";
    input({"key", "ctrl+alt+p"});
    EXPECT_TRUE(waitUntil([&] { return program.output().contains("pull pull shortcut"); }, 5000))
        << program.output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return program.output().contains(" pull with Pull action"); }, 5000));
    const QStringList heard = probe.keysSinceMark();
    EXPECT_FALSE(heard.contains("key p") || heard.contains("key P")) << heard.join(' ').toStdString();
}
