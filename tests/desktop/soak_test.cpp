// A restless person over a restless desktop: random pointer and key events over the light and its panel,
// while the colour scheme, the screen's size and the battery change and the sound server and the tray
// go away and come back. Afterwards the program still runs, a pull still counts, the light hangs where it
// hung, and every setting is still in its file.
//
// A short run of one seed by default; PELM_SOAK_SECONDS=300 runs it for minutes, and PELM_SOAK_SEED picks
// another run (the one a failure names repeats its steps, if not their timing).
// It needs a desktop without a tray of its own, since it starts and stops the tray itself:
//   PANEL=none scripts/desktop env PELM_DESKTOP_TEST=1 desktop_tests --gtest_filter='Soak.*'

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <random>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "recording.h"
#include "service_tools.h"

namespace {

using desktop::run;
using desktop::settle;
using desktop::waitUntil;

const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kBattery = QStringLiteral("/org/freedesktop/UPower/devices/pelm_soak_battery");
// A key the program does not know: other programs' keys in its file must survive its writes.
const QString kForeignKey = QStringLiteral("SoakKeptByAnotherProgram");

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

std::string text(const QRect& r) {
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

bool trayTaken() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const QByteArray name = "_NET_SYSTEM_TRAY_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    bool taken = false;
    if (atom) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        taken = owner && owner->owner != XCB_NONE;
        free(owner);
        free(atom);
    }
    xcb_disconnect(connection);
    return taken;
}

// A program the test starts and, now and then, kills and starts again.
class Restartable {
  public:
    Restartable(QString program, QStringList arguments)
        : program_(std::move(program)), arguments_(std::move(arguments)) {}
    ~Restartable() { stop(); }
    void setEnvironment(const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
    }
    void start() {
        process_.start(program_, arguments_);
        process_.waitForStarted(5000);
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool running() const { return process_.state() == QProcess::Running; }

  private:
    QString program_;
    QStringList arguments_;
    QProcess process_;
};

// The top bar with the tray, as the desktop's own would be.
class Tray : public Restartable {
  public:
    explicit Tray(const QTemporaryDir& folder)
        : Restartable(QStringLiteral("tint2"), {QStringLiteral("-c"), folder.filePath("tint2rc")}) {
        QFile config(folder.filePath("tint2rc"));
        config.open(QIODevice::WriteOnly);
        config.write(
            "rounded = 0\nbackground_color = #202020 100\npanel_items = TS\npanel_position = top center "
            "horizontal\n"
            "panel_size = 100% 30\npanel_background_id = 1\nstrut_policy = follow_size\npanel_layer = top\n"
            "systray_icon_size = 22\n");
    }
};

// A sound server of the program's own, on a socket of its own.
class SoundServer : public Restartable {
  public:
    explicit SoundServer(const QTemporaryDir& folder)
        : Restartable(
              QStringLiteral("pulseaudio"),
              {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
               QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
               QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket(folder),
               QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=null rate=48000")}),
          server_(QStringLiteral("unix:") + socket(folder)) {
        // A home of its own, and none of the desktop's bus names.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QDir().mkpath(folder.filePath("pulse"));
        environment.insert(QStringLiteral("HOME"), folder.filePath("pulse"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath("pulse"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        setEnvironment(environment);
    }
    static QString socket(const QTemporaryDir& folder) { return folder.filePath("pulse.sock"); }
    // Whether it is up: a killed server leaves its socket's file behind.
    bool answers() const {
        return runProgram(QStringLiteral("pactl"), {QStringLiteral("-s"), server_, QStringLiteral("info")},
                          3000)
                   .status == 0;
    }

  private:
    QString server_;
};

class Soak : public LightOnDesktop {
  protected:
    Soak() : random_(seed_) {}
    ~Soak() override {
        run("xrandr", {"--output", "screen", "--mode", "1600x1000", "--fb", "1600x1000"});
        systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Properties.Set",
                      {kUPower, "OnBattery", "<false>"});
        systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Mock.RemoveDevice", {kBattery});
    }

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    QPoint somewhereIn(const QRect& area) {
        return {area.left() + below(std::max(1, area.width())),
                area.top() + below(std::max(1, area.height()))};
    }
    // On the screen as large as it is now: the pointer goes nowhere else.
    void moveTo(QPoint at) {
        const QSize screen = small_ ? QSize(1280, 800) : QSize(1600, 1000);
        desktop::movePointer(std::clamp(at.x(), 0, screen.width() - 1),
                             std::clamp(at.y(), 0, screen.height() - 1));
    }

    std::optional<QRect> panel() { return desktop::shownWindow(QStringLiteral("Pelmlight settings")); }

    // One thing a restless hand does.
    void fidget() {
        const auto found = findLight();
        const std::optional<QRect> shownPanel = panel();
        const int choice = below(shownPanel ? 10 : 7);
        if (!found && choice < 7) {
            settle(100);
            return;
        }
        const QRect around = found ? found->frame.adjusted(-20, 0, 20, 20) : QRect();
        switch (choice) {
            case 0:
            case 1:
                moveTo(somewhereIn(around));
                settle(below(120));
                break;
            case 2: {
                // A pull, short or long, sometimes pulled aside.
                light = *found;
                const QPoint at = shown.grip(found->frame);
                moveTo(at);
                run("xdotool", {"mousedown", "1"});
                const int length = below(3 * shown.threshold());
                const int aside = below(3) == 0 ? below(80) - 40 : 0;
                for (int done = 0; done < length; done += 6 + below(12))
                    moveTo(at + QPoint(aside * done / std::max(1, length), done));
                settle(below(150));
                run("xdotool", {"mouseup", "1"});
                break;
            }
            case 3:
                moveTo(somewhereIn(around));
                run("xdotool", {"click", "1"});
                break;
            case 4:
                // A press held while the desktop changes under it.
                moveTo(shown.grip(found->frame));
                run("xdotool", {"mousedown", "1"});
                moveTo(shown.grip(found->frame) + QPoint(below(30) - 15, below(40)));
                changeTheDesktop();
                run("xdotool", {"mouseup", "1"});
                break;
            case 5:
                moveTo(found->frame.center());
                run("xdotool", {"click", "3"});
                settle(150);
                break;
            case 6:
                if (const auto icon = desktop::trayIcon()) {
                    moveTo(icon->center());
                    run("xdotool", {"click", "1"});
                    settle(150);
                }
                break;
            case 7:
            case 8:
                moveTo(somewhereIn(*shownPanel));
                run("xdotool", {"click", "1"});
                settle(below(200));
                break;
            default: {
                static const std::array<const char*, 14> keys = {
                    "Tab", "shift+Tab", "space", "Return", "Escape",    "Left", "Right",
                    "Up",  "Down",      "a",     "7",      "BackSpace", "Home", "Page_Down"};
                run("xdotool", {"key", keys[size_t(below(int(keys.size())))]});
                settle(below(100));
            }
        }
    }

    // One thing the desktop does by itself.
    void changeTheDesktop() {
        ++changes_;
        if (changes_ % 10 == 0) desktop::keep(desktop::screenshot(), QStringLiteral("soak-%1").arg(changes_));
        switch (below(6)) {
            case 0:
                dark_ = !dark_;
                run("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme",
                                  dark_ ? "prefer-dark" : "default"});
                break;
            case 1:
                small_ = !small_;
                run("xrandr", {"--output", "screen", "--mode", small_ ? "soak-small" : "1600x1000", "--fb",
                               small_ ? "1280x800" : "1600x1000"});
                break;
            case 2:
                systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Mock.SetDeviceProperties",
                              {kBattery, QStringLiteral("{'Percentage': <%1.0>, 'State': <uint32 %2>}")
                                             .arg(5 + below(90))
                                             .arg(below(2) ? 2 : 1)});
                break;
            case 3:
                onBattery_ = !onBattery_;
                systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Properties.Set",
                              {kUPower, "OnBattery", onBattery_ ? "<true>" : "<false>"});
                break;
            case 4:
                sound_.stop();
                settle(below(300));
                sound_.start();
                break;
            default:
                tray_.stop();
                settle(below(300));
                tray_.start();
        }
    }

    // The settings file as it is now: a whole JSON object that still holds the other program's key.
    void expectWholeSettings(const char* when) {
        QFile file(program.settingsPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << when;
        const auto parsed = pelm::parseJsonObject(file.readAll());
        const auto* settings = std::get_if<pelm::ValueDict>(&parsed);
        ASSERT_NE(settings, nullptr) << "the settings file is not a JSON object " << when;
        const auto kept = settings->find(kForeignKey);
        ASSERT_TRUE(kept != settings->end() && kept->second.text() && *kept->second.text() == "kept")
            << "another program's setting was lost " << when;
    }

    // The light and an open panel lie on the screen as large as it is now, once they had time to move.
    // The light's window keeps clear room beside the light for its swing and glow, which may reach past a
    // side of the screen, and a standing light's window reaches below its bottom; what stays on the screen
    // is the cord, at least 20 points from either side, and the window's top edge.
    void expectOnScreen() {
        const QRect screen(QPoint(0, 0), small_ ? QSize(1280, 800) : QSize(1600, 1000));
        settle(600);
        if (const auto found = findLight()) {
            const int cord = found->frame.left() + found->frame.width() / 2;
            EXPECT_TRUE(cord >= screen.left() + 20 && cord <= screen.right() + 1 - 20 &&
                        found->frame.top() >= screen.top() && found->frame.top() <= screen.bottom())
                << "the light at " << text(found->frame) << " is off the screen " << text(screen) << " (seed "
                << seed_ << ")";
        }
        if (const auto shownPanel = panel()) {
            EXPECT_TRUE(screen.contains(*shownPanel))
                << "the panel at " << text(*shownPanel) << " is off the screen " << text(screen) << " (seed "
                << seed_ << ")";
        }
    }

    // Whether the program still runs; a quit from the panel's Quit button is allowed and it starts again.
    void expectAlive() {
        if (program.running()) return;
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit)
            << "crashed (seed " << seed_ << "): " << program.errors().right(2000).toStdString();
        ASSERT_EQ(program.exitCode(), 0) << program.errors().right(2000).toStdString();
        ++quits_;
        expectWholeSettings("after a quit");
        program.start({"--log-events"});
        ASSERT_TRUE(program.waitForOutput("Pelm started", 8000)) << program.errors().toStdString();
    }

    const unsigned seed_ = unsigned(environmentNumber("PELM_SOAK_SEED", 11));
    std::mt19937 random_;
    QTemporaryDir folder_;
    Tray tray_{folder_};
    SoundServer sound_{folder_};
    bool dark_ = false;
    bool small_ = false;
    bool onBattery_ = false;
    int quits_ = 0;
    int changes_ = 0;
};

TEST_F(Soak, RandomHandsOverAChangingDesktopLeaveTheLightWorkingAndTheSettingsWhole) {
    if (trayTaken()) GTEST_SKIP() << "the desktop has a tray of its own: run with PANEL=none";
    SCOPED_TRACE("PELM_SOAK_SEED=" + std::to_string(seed_));
    tray_.start();
    sound_.start();
    ASSERT_TRUE(waitUntil([] { return trayTaken(); }, 5000));
    run("xrandr", {"--newmode", "soak-small", "0", "1280", "0", "0", "0", "800", "0", "0", "0"});
    run("xrandr", {"--addmode", "screen", "soak-small"});
    ASSERT_EQ(systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Mock.AddDischargingBattery",
                            {"pelm_soak_battery", "Pelm", "50.0", "3600"})
                  .status,
              0);
    program.environment().insert(QStringLiteral("PULSE_SERVER"),
                                 QStringLiteral("unix:") + SoundServer::socket(folder_));
    program.writeFile(program.settingsPath(), "{\"" + kForeignKey.toUtf8() + "\": \"kept\"}");
    start();

    const int seconds = environmentNumber("PELM_SOAK_SECONDS", 40);
    QElapsedTimer elapsed;
    elapsed.start();
    int steps = 0;
    while (elapsed.elapsed() < qint64(seconds) * 1000) {
        fidget();
        if (below(8) == 0) changeTheDesktop();
        ASSERT_NO_FATAL_FAILURE(expectAlive());
        if (++steps % 25 == 0) {
            ASSERT_NO_FATAL_FAILURE(expectWholeSettings("during the run"));
            ASSERT_NO_FATAL_FAILURE(expectOnScreen());
        }
    }
    std::printf(
        "soak: %d steps in %d s, seed %u: %d pulls counted, %d panel openings, %d desktop changes, "
        "%d quits from the panel\n",
        steps, seconds, seed_, pulls(), int(program.output().count("menu opened")), changes_, quits_);
    if (qEnvironmentVariableIsSet("PELM_SOAK_SECONDS")) std::printf("%s\n", qPrintable(program.errors()));

    // The desktop as it was, the hands off, the panel closed.
    run("xdotool", {"mouseup", "1"});
    if (panel()) run("xdotool", {"key", "Escape"});
    run("xrandr", {"--output", "screen", "--mode", "1600x1000", "--fb", "1600x1000"});
    run("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"});
    if (!tray_.running()) tray_.start();
    if (!sound_.running()) sound_.start();
    moveTo({60, 900});
    ASSERT_TRUE(waitUntil([&] { return !panel(); }, 3000)) << "the panel stays open";
    ASSERT_NO_FATAL_FAILURE(expectAlive());
    // The light comes to rest, and takes a pull as ever.
    ASSERT_TRUE(waitUntil([&] { return findLight().has_value(); }, 5000));
    settle(1500);
    lookAtLight();
    const QRect hungAt = light.frame;
    const int before = pulls();
    {
        // The sound server came back, and the program found it again.
        ASSERT_TRUE(waitUntil([&] { return sound_.answers(); }, 8000));
        settle(1000);
        Recording recording(QStringLiteral("null.monitor"),
                            QStringLiteral("unix:") + SoundServer::socket(folder_));
        const qsizetype heardFrom = program.output().size();
        pullThatCounts();
        settle(1200);
        // A pull whose action has nothing to open yet changes nothing, and says so with a note, not a sound.
        const bool changed = program.output().mid(heardFrom).contains(QStringLiteral(" bulb "));
        const pelm::ValueDict settings = program.settingsFile();
        const auto soundOn = settings.find(QStringLiteral("SoundOn"));
        if (changed && (soundOn == settings.end() || soundOn->second.boolean() != false)) {
            EXPECT_GT(recording.heard(0.01).seconds, 0.05)
                << "the pull was not heard (seed " << seed_
                << "): " << program.output().right(3000).toStdString()
                << program.errors().right(2000).toStdString();
        }
    }
    EXPECT_TRUE(desktop::trayIcon().has_value() ||
                waitUntil([] { return desktop::trayIcon().has_value(); }, 5000))
        << "the tray icon did not come back (seed " << seed_ << ")";
    EXPECT_TRUE(waitUntil([&] { return pulls() == before + 1; }, 3000))
        << "a pull no longer counts (seed " << seed_ << "): " << program.output().right(3000).toStdString();

    // Every setting as stored survives the next launch.
    settle(1500);
    ASSERT_NO_FATAL_FAILURE(expectWholeSettings("at the end"));
    pelm::ValueDict stored = program.settingsFile();
    program.kill();
    program.start({"--log-events"});
    ASSERT_TRUE(program.waitForOutput("Pelm started", 8000)) << program.errors().toStdString();
    settle(1500);
    // A fresh launch with those settings hangs the light where the soaked one hung.
    ASSERT_TRUE(waitUntil([&] { return findLight().has_value(); }, 5000));
    EXPECT_EQ(findLight()->frame, hungAt) << "the soaked light hung elsewhere (seed " << seed_ << ")";
    pelm::ValueDict again = program.settingsFile();
    // The bauble has no pull cord of its own: a launch drops the length that a reset gave it.
    if (auto cords = stored.find(QStringLiteral("CordLengths"));
        cords != stored.end() && cords->second.dict()) {
        pelm::ValueDict lengths = *cords->second.dict();
        lengths.erase(QStringLiteral("02-bauble"));
        cords->second = pelm::Value(std::move(lengths));
    }
    for (const auto& [key, value] : stored) {
        const auto found = again.find(key);
        const bool kept = found != again.end() && found->second == value;
        EXPECT_TRUE(kept) << "lost or changed on launch: " << key.toStdString();
    }
}

}  // namespace
