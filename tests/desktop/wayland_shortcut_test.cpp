// The pull shortcut under Wayland, where GNOME or Plasma takes it: typed on the X server that the
// compositor shows on while a native Wayland window has the keyboard, and registered, changed and removed
// as the desktop's own settings show it. These run on scripts/desktop's WM=gnome-wayland and kwin-wayland;
// elsewhere they skip, but for the press that finds no light.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>

#include "desktop_tools.h"
#include "outside.h"
#include "platform/linux/desktop_global_keys.h"
#include "platform/linux/display.h"
#include "platform/linux/shortcut_words.h"
#include "platform/user_defaults.h"
#include "probe_window.h"
#include "program.h"
#include "settings_panel/settings_model.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "store/settings.h"
#include "system/hot_key.h"

using namespace pelm;
using linux_desktop::DesktopKind;
using linux_desktop::DesktopSession;
using outside::run;
using outside::waitFor;

namespace {

constexpr std::uint32_t keyP = 35, keyK = 40, keyJ = 38, keyL = 37;
constexpr std::uint32_t controlOption = macmods::control | macmods::option;
const HotKey::Shortcut controlOptionP{keyP, controlOption, QStringLiteral("⌃⌥P")};
const HotKey::Shortcut controlOptionK{keyK, controlOption, QStringLiteral("⌃⌥K")};
const HotKey::Shortcut controlOptionJ{keyJ, controlOption, QStringLiteral("⌃⌥J")};

const char* const kMediaKeys = "org.gnome.settings-daemon.plugins.media-keys";

DesktopKind waylandDesktop() {
    const auto& session = DesktopSession::current();
    if (!session.isWayland() || qEnvironmentVariableIsEmpty("INPUT_DISPLAY")) return DesktopKind::other;
    return session.kind;
}

QString entry(const char* key) {
    return run("gsettings", {"get",
                             QString::fromLatin1(kMediaKeys) + QStringLiteral(".custom-keybinding:") +
                                 QLatin1String(linux_desktop::gnomeKeybindingPath),
                             QString::fromLatin1(key)});
}

QString kglobalaccel(const QString& method, const QStringList& arguments) {
    return run("gdbus", QStringList{"call", "--session", "-d", "org.kde.kglobalaccel", "-o", "/kglobalaccel",
                                    "-m", "org.kde.KGlobalAccel." + method} +
                            arguments);
}

QString ourPlasmaKeys() {
    return kglobalaccel("shortcut", {"['pelmlight', 'pull', '', '']"});
}

class WaylandShortcut : public ::testing::Test {
  protected:
    void SetUp() override {
        if (waylandDesktop() == DesktopKind::other)
            GTEST_SKIP()
                << "needs a nested GNOME or Plasma Wayland session (tests/desktop/helpers/wayland_session)";
    }
    // The desktops repeat a held shortcut without telling a repeat from a press, so presses that come
    // closer together than a hold's repeats count as one: each shortcut of a test keeps that far apart.
    void awayFromTheLastShortcut() {
        if (lastShortcut_.isValid())
            waitFor(
                [&] { return lastShortcut_.elapsed() > (linux_desktop::HeldKeyFilter::gap + 0.5) * 1000; },
                2000);
        lastShortcut_.start();
    }
    // Types the keys outside, then waits for the probe to hear a plain letter: every key before it has
    // been handed out by then.
    void typeThenLetter(ProbeWindow& probe, const QString& keys, const QString& letter) {
        desktop::input({"key", keys});
        desktop::input({"key", letter});
        ASSERT_TRUE(waitFor([&] { return probe.lines().contains(QStringLiteral("key ") + letter); }))
            << probe.lines().join(u'\n').toStdString();
    }
    // A shortcut typed outside, then a letter.
    void typeShortcutThenLetter(ProbeWindow& probe, const QString& keys, const QString& letter) {
        awayFromTheLastShortcut();
        typeThenLetter(probe, keys, letter);
    }

    // Starts a light whose saved shortcut is Control-Option-P and waits until it runs.
    static void startLight(Program& program, const QString& executable = QStringLiteral(PELM_EXECUTABLE)) {
        program.writeFile(
            program.settingsPath(),
            R"({"PelmDoes": ["fidget"], "PullShortcut": {"keyCode": 35, "modifiers": 6144, "label": "⌃⌥P"}})");
        program.start(executable, {"--log-events"});
        ASSERT_TRUE(program.waitForOutput(QStringLiteral("Pelmlight event:"), 10000))
            << program.errors().toStdString();
    }
    // Control-Option-P is the light's, as the desktop itself shows it, and listed once.
    static bool registrationShown() {
        if (waylandDesktop() == DesktopKind::gnome)
            return entry("binding") == "'<Control><Alt>p'" &&
                   outside::gsettingsGet(kMediaKeys, "custom-keybindings") ==
                       QStringLiteral("['") + linux_desktop::gnomeKeybindingPath + "']";
        return ourPlasmaKeys() == "([201326672],)" &&
               kglobalaccel("allComponents", {}).contains("'/component/pelmlight'");
    }
    // Presses the shortcut outside until `program` pulls; the milliseconds from the press to its pull.
    // GNOME's settings daemon takes the keys a moment after the setting changed, and nothing shows when
    // it has: until then they are the window's, as they should be, and the press is tried again.
    qint64 pressUntilPulled(ProbeWindow& probe, Program& program) {
        const auto pulled = program.output().count("pull pull shortcut");
        for (int tries = 0; tries < 8; ++tries) {
            probe.mark();
            awayFromTheLastShortcut();
            QElapsedTimer sincePress;
            sincePress.start();
            desktop::input({"key", "ctrl+alt+p"});
            if (waitFor([&] { return program.output().count("pull pull shortcut") > pulled; }, 1000))
                return sincePress.elapsed();
            // The probe has had the keys of this try before the next begins.
            const QString letter = QString(QChar(u'g' + tries));
            desktop::input({"key", letter});
            if (!waitFor([&] { return probe.lines().contains(QStringLiteral("key ") + letter); })) break;
        }
        return -1;
    }

  private:
    QElapsedTimer lastShortcut_;
};

}  // namespace

// Whatever the session: the desktop's command, with no light running, ends at once. It needs no display,
// so it opens no window, and it is no test run, which would print its lines.
TEST(PullShortcutCommand, WithNoLightItEndsAtOnceAndStartsNothing) {
    QProcess command;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    command.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    command.start(QStringLiteral(PELM_EXECUTABLE), {"--press-pull-shortcut", ":97"});
    ASSERT_TRUE(waitFor([&] { return command.state() == QProcess::NotRunning; }, 5000));
    EXPECT_EQ(command.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(command.exitCode(), 1);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(QString::fromUtf8(command.readAllStandardOutput()), QString());
    EXPECT_EQ(QString::fromUtf8(command.readAllStandardError()), QString());
}

TEST_F(WaylandShortcut, TheKeysPullWhileANativeWindowHasTheKeyboardAndItHearsNone) {
    ProbeWindow probe;
    ASSERT_TRUE(probe.ready()) << probe.lines().join(u'\n').toStdString();

    Program program;
    QString executable = QStringLiteral(PELM_EXECUTABLE);
    QTemporaryDir place;
    if (waylandDesktop() == DesktopKind::gnome) {
        // The desktop runs the command from its own text: a bundle in a folder with a space, a quote and
        // a percent sign must still be the one that runs.
        const QString odd = place.path() + QStringLiteral("/it's 100% here");
        ASSERT_TRUE(QDir().mkpath(odd));
        run("cp", {"-a", QFileInfo(executable).absolutePath(), odd});
        executable = odd + QLatin1Char('/') + QFileInfo(QFileInfo(executable).absolutePath()).fileName() +
                     QStringLiteral("/pelmlight");
        ASSERT_TRUE(QFileInfo(executable).isExecutable()) << executable.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(startLight(program, executable));
    // Registered at launch.
    ASSERT_TRUE(waitFor(registrationShown, 10000))
        << entry("binding").toStdString() << ourPlasmaKeys().toStdString();
    // The light came up without taking the keyboard from the probe.
    ASSERT_NO_FATAL_FAILURE(typeThenLetter(probe, QStringLiteral("b"), QStringLiteral("a")));

    const qint64 pressToPull = pressUntilPulled(probe, program);
    ASSERT_GE(pressToPull, 0) << program.output().toStdString();
    std::cout << "shortcut pull came " << pressToPull << " ms after the press\n";
    ASSERT_TRUE(program.waitForOutput(QStringLiteral("pull with Pull action"), 3000));
    ASSERT_NO_FATAL_FAILURE(typeThenLetter(probe, QStringLiteral("c"), QStringLiteral("d")));

    // Held for a while, past the keyboard's repeat delay, the keys pull once more, not once a repeat. (Not
    // with the sanitizers: GNOME starts the instrumented program once a repeat, and those starts come too
    // slowly and unevenly to tell a hold from presses.)
    const bool held = desktop::timingScale() == 1 || DesktopSession::current().kind == DesktopKind::plasma;
    const qsizetype pullsMade = held ? 2 : 1;
    if (held) {
        awayFromTheLastShortcut();
        desktop::input({"keydown", "ctrl+alt+p", "sleep", "1.5", "keyup", "p", "keyup", "ctrl+alt"});
        ASSERT_TRUE(waitFor([&] { return program.output().count("pull pull shortcut") >= 2; }, 3000))
            << program.output().toStdString() << probe.lines().join(u' ').toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(typeThenLetter(probe, QStringLiteral("e"), QStringLiteral("f")));
    waitFor([&] { return program.output().count("pull with Pull action") == pullsMade; }, 3000);

    // The probe kept the keyboard and heard the letters, but not the shortcut's key once it pulled.
    const QStringList heard = probe.keysSinceMark();
    EXPECT_TRUE(probe.lines().contains("key a") && heard.contains("key f")) << heard.join(u' ').toStdString();
    EXPECT_FALSE(heard.contains("key p") || heard.contains("key P")) << heard.join(u' ').toStdString();
    EXPECT_FALSE(probe.lines().contains("focus out")) << probe.lines().join(u' ').toStdString();
    // A pull for each, the shortcut's own dip and release.
    EXPECT_EQ(program.output().count("pull pull shortcut"), pullsMade);
    EXPECT_EQ(program.output().count("pull with Pull action"), pullsMade);
    EXPECT_FALSE(program.output().contains("while the dangle is hidden"));
}

TEST_F(WaylandShortcut, ASecondLightLeavesTheKeysToTheFirst) {
    ProbeWindow probe;
    ASSERT_TRUE(probe.ready()) << probe.lines().join(u'\n').toStdString();
    Program first;
    ASSERT_NO_FATAL_FAILURE(startLight(first));
    ASSERT_TRUE(waitFor(registrationShown, 10000));

    // A test run beside it, on the same display: its shortcut is refused, and the desktop's entry stays
    // the first light's.
    Program second;
    ASSERT_NO_FATAL_FAILURE(startLight(second));
    ASSERT_TRUE(second.waitForOutput(QStringLiteral("pull shortcut ⌃⌥P could not be registered"), 5000))
        << second.output().toStdString();
    EXPECT_TRUE(registrationShown());
    ASSERT_GE(pressUntilPulled(probe, first), 0) << first.output().toStdString();
    second.kill();
    EXPECT_TRUE(registrationShown());
    ASSERT_GE(pressUntilPulled(probe, first), 0) << first.output().toStdString();
    EXPECT_EQ(first.output().count("pull pull shortcut"), 2);
    EXPECT_FALSE(second.output().contains("pull pull shortcut"));
}

namespace {

// The desktop's keys in this process, with the light's rules over them.
struct DesktopKeysHere : WaylandShortcut {
    void SetUp() override {
        WaylandShortcut::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(client.valid());
        keys = std::make_unique<linux_desktop::DesktopGlobalKeys>(&client, waylandDesktop());
        hotKey = std::make_unique<HotKey>(*keys);
        hotKey->onPress = [this] { ++pulls; };
    }
    void TearDown() override {
        if (hotKey) hotKey->unregister();
    }
    linux_desktop::XClient client;
    std::unique_ptr<linux_desktop::DesktopGlobalKeys> keys;
    std::unique_ptr<HotKey> hotKey;
    int pulls = 0;
};

}  // namespace

TEST_F(DesktopKeysHere, OnGnomeOneKeybindingFollowsTheSettingAndLeavesTheUsersAndTheDesktopsKeys) {
    if (waylandDesktop() != DesktopKind::gnome) GTEST_SKIP() << "GNOME's";
    const QString list = QStringLiteral("custom-keybindings");
    const QString ours = QString::fromLatin1(linux_desktop::gnomeKeybindingPath);
    const QString users =
        QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");
    const QString usersEntry = QString::fromLatin1(kMediaKeys) + ".custom-keybinding:" + users;
    run("gsettings", {"set", usersEntry, "binding", "<Primary><Alt>j"});
    run("gsettings", {"set", usersEntry, "command", "true"});
    run("gsettings", {"set", kMediaKeys, list, "['" + users + "']"});

    ASSERT_EQ(hotKey->registerShortcut(controlOptionP), HotKey::registered);
    EXPECT_EQ(outside::gsettingsGet(kMediaKeys, "custom-keybindings"), "['" + users + "', '" + ours + "']");
    EXPECT_EQ(entry("binding"), "'<Control><Alt>p'");
    const QString command = entry("command");
    EXPECT_TRUE(command.contains("'--press-pull-shortcut' '" + linux_desktop::displayName() + "'"))
        << command.toStdString();

    // The command that the desktop runs reaches this process's keys, and ends.
    QProcess press;
    press.start(QStringLiteral(PELM_EXECUTABLE), {"--press-pull-shortcut", linux_desktop::displayName()});
    ASSERT_TRUE(waitFor([&] { return pulls == 1 && press.state() == QProcess::NotRunning; }, 5000)) << pulls;
    EXPECT_EQ(press.exitCode(), 0);

    // Another shortcut changes the one entry.
    ASSERT_EQ(hotKey->registerShortcut(controlOptionK), HotKey::registered);
    EXPECT_EQ(outside::gsettingsGet(kMediaKeys, "custom-keybindings"), "['" + users + "', '" + ours + "']");
    EXPECT_EQ(entry("binding"), "'<Control><Alt>k'");

    // The user's own keybinding keeps its keys; ours is gone with the old registration.
    EXPECT_EQ(hotKey->registerShortcut(controlOptionJ), HotKey::heldElsewhere);
    EXPECT_FALSE(hotKey->isRegistered());
    EXPECT_EQ(outside::gsettingsGet(kMediaKeys, "custom-keybindings"), "['" + users + "']");
    EXPECT_EQ(entry("binding"), "''");

    // So do the desktop's own: Super-L locks the screen.
    run("gsettings", {"set", kMediaKeys, "screensaver", "['<Super>l']"});
    EXPECT_EQ(hotKey->registerShortcut(HotKey::Shortcut{keyL, macmods::command, QStringLiteral("⌘L")}),
              HotKey::clashesWithDesktop);
    EXPECT_FALSE(hotKey->isRegistered());
    EXPECT_EQ(outside::gsettingsGet(kMediaKeys, "custom-keybindings"), "['" + users + "']");

    // Cleared: out of the list, its keys reset, and a press pulls nothing.
    ASSERT_EQ(hotKey->registerShortcut(controlOptionP), HotKey::registered);
    hotKey->unregister();
    EXPECT_EQ(outside::gsettingsGet(kMediaKeys, "custom-keybindings"), "['" + users + "']");
    EXPECT_EQ(entry("binding"), "''");
    EXPECT_EQ(entry("command"), "''");
    QProcess late;
    late.start(QStringLiteral(PELM_EXECUTABLE), {"--press-pull-shortcut", linux_desktop::displayName()});
    ASSERT_TRUE(waitFor([&] { return late.state() == QProcess::NotRunning; }, 5000));
    EXPECT_EQ(pulls, 1);

    run("gsettings", {"reset", kMediaKeys, list});
    run("gsettings", {"reset", kMediaKeys, "screensaver"});
    run("gsettings", {"reset-recursively", usersEntry});
}

TEST_F(DesktopKeysHere, OnPlasmaOneActionFollowsTheSettingAndLeavesAnotherComponentsKeys) {
    if (waylandDesktop() != DesktopKind::plasma) GTEST_SKIP() << "Plasma's";
    ProbeWindow probe;
    ASSERT_TRUE(probe.ready()) << probe.lines().join(u'\n').toStdString();

    ASSERT_EQ(hotKey->registerShortcut(controlOptionP), HotKey::registered);
    EXPECT_EQ(ourPlasmaKeys(), "([201326672],)");  // Qt's Control, Alt and P
    ASSERT_NO_FATAL_FAILURE(typeShortcutThenLetter(probe, QStringLiteral("ctrl+alt+p"), QStringLiteral("a")));
    ASSERT_TRUE(waitFor([&] { return pulls == 1; }, 3000));

    // Another shortcut changes the one action; the old keys pull nothing.
    ASSERT_EQ(hotKey->registerShortcut(controlOptionK), HotKey::registered);
    EXPECT_EQ(ourPlasmaKeys(), "([201326667],)");
    ASSERT_NO_FATAL_FAILURE(typeShortcutThenLetter(probe, QStringLiteral("ctrl+alt+p"), QStringLiteral("b")));
    ASSERT_NO_FATAL_FAILURE(typeShortcutThenLetter(probe, QStringLiteral("ctrl+alt+k"), QStringLiteral("c")));
    ASSERT_TRUE(waitFor([&] { return pulls == 2; }, 3000));
    EXPECT_EQ(pulls, 2);

    // Keys that another component holds stay its own.
    const QString other = "['pelm-test-other', 'act', 'Other', 'Act']";
    kglobalaccel("doRegister", {other});
    EXPECT_EQ(kglobalaccel("setShortcut", {other, "[201326666]", "6"}), "([201326666],)");
    const int refused = hotKey->registerShortcut(controlOptionJ);
    EXPECT_TRUE(refused == HotKey::heldElsewhere || refused == HotKey::clashesWithDesktop) << refused;
    EXPECT_FALSE(hotKey->isRegistered());
    EXPECT_EQ(kglobalaccel("shortcut", {other}), "([201326666],)");
    kglobalaccel("unRegister", {other});

    // Cleared: the action is gone, and its keys pull nothing.
    ASSERT_EQ(hotKey->registerShortcut(controlOptionP), HotKey::registered);
    hotKey->unregister();
    EXPECT_EQ(ourPlasmaKeys(), "(@ai [],)");
    ASSERT_NO_FATAL_FAILURE(typeShortcutThenLetter(probe, QStringLiteral("ctrl+alt+p"), QStringLiteral("d")));
    EXPECT_EQ(pulls, 2);
    EXPECT_TRUE(probe.lines().contains("key p")) << "the keys are the window's again";
}

TEST_F(DesktopKeysHere, OnGnomeTheKeybindingFollowsWhatThePanelRecords) {
    if (waylandDesktop() != DesktopKind::gnome) GTEST_SKIP() << "GNOME's";
    QTemporaryDir folder;
    UserDefaults defaults{folder.path(), QStringLiteral("site.pelm.Pelmlight")};
    Settings settings{defaults};
    SettingsModel model{settings, {}, hotKey.get()};
    defaults.set(keys::PullShortcut, Value(HotKey::shortcutDictionary(controlOptionP)));
    model.refreshShortcut();
    EXPECT_EQ(entry("binding"), "'<Control><Alt>p'");

    // A text box of the panel's has the keyboard, as GNOME gives it to a window that asks.
    QLineEdit box;
    box.setWindowTitle(QStringLiteral("Pelmlight settings"));
    box.setGeometry(200, 200, 400, 60);
    box.show();
    box.activateWindow();
    box.setFocus();
    ASSERT_TRUE(waitFor([&] { return box.hasFocus() && box.isActiveWindow(); }));
    // The pointer in the compositor's window, so that the keyboard goes there at all.
    const QPoint middle = box.mapToGlobal(box.rect().center());
    desktop::input({"mousemove", QString::number(middle.x()), QString::number(middle.y())});
    // GNOME Shell starts in its overview, which takes typed keys for its search.
    desktop::input({"key", "Escape"});
    desktop::input({"click", "1"});
    for (int tries = 0; tries < 5 && box.text().isEmpty(); ++tries) {
        desktop::input({"key", "x"});
        waitFor([&] { return !box.text().isEmpty(); }, 1000);
    }
    ASSERT_FALSE(box.text().isEmpty());
    box.clear();

    // While it records, the keys are the panel's: the desktop holds none for us.
    model.startRecordingShortcut();
    EXPECT_EQ(entry("binding"), "''");
    EXPECT_FALSE(
        outside::gsettingsGet(kMediaKeys, "custom-keybindings").contains(linux_desktop::gnomeKeybindingPath));
    desktop::input({"key", "ctrl+alt+k"});
    ASSERT_TRUE(waitFor([&] { return !model.recordingShortcut()(); })) << box.text().toStdString();
    EXPECT_EQ(model.shortcutLabel()(), QStringLiteral("⌃⌥K"));
    EXPECT_EQ(model.shortcutWarning()(), std::nullopt);
    EXPECT_EQ(entry("binding"), "'<Control><Alt>k'");
    EXPECT_EQ(outside::gsettingsGet(kMediaKeys, "custom-keybindings"),
              QStringLiteral("['") + linux_desktop::gnomeKeybindingPath + "']");
    EXPECT_EQ(box.text(), QString());

    model.clearShortcut();
    EXPECT_EQ(entry("binding"), "''");
    EXPECT_EQ(outside::gsettingsGet(kMediaKeys, "custom-keybindings"), "@as []");
}
