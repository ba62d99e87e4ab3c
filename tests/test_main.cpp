// The main of every test program: a private home, so that no test touches the profile or the desktop of
// whoever runs it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#ifdef PELM_TEST_NO_SCREEN
constexpr bool kNoScreen = true;
#else
constexpr bool kNoScreen = false;
#endif

int main(int argc, char** argv) {
    const bool onDesktop = !qEnvironmentVariableIsEmpty("PELM_DESKTOP_TEST");
    // Desktop tests use the home and buses of the desktop they run in, so that must be the private one.
    if (onDesktop && qEnvironmentVariableIsEmpty("DESKTOP_DIR")) {
        std::fputs("desktop tests run only inside scripts/desktop\n", stderr);
        return 1;
    }
    QTemporaryDir home;
    // The private test desktop has a home of its own already, and its buses and settings store belong to
    // it: a home that differs from the desktop's would read another settings database than its dconf
    // service writes.
    if (!onDesktop) {
        const QByteArray path = home.path().toLocal8Bit();
        setenv("HOME", path.constData(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
        setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
        setenv("XDG_CACHE_HOME", (path + "/.cache").constData(), 1);
        // No bus of the machine's: a test without a desktop must not reach the real one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pelmlight-test-bus", 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/pelmlight-test-bus", 1);
        unsetenv("DISPLAY");
    }
    setenv("TZ", "UTC", 1);
    // Tests on the private desktop get a real application on the xcb platform; the others need no display.
    std::unique_ptr<QCoreApplication> app;
    if (onDesktop) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = std::make_unique<QApplication>(argc, argv);
    } else if (kNoScreen) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        // Pictures and text still need a GUI application; this one shows nothing anywhere.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QApplication>(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
