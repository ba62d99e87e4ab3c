// Runs one system service in a process of its own, for the desktop tests:
//   service_helper switch dark|light   switches, prints "worked" or the failure, and how long the main
//                                      thread was ever kept from running ("longest stall N ms")
//   service_helper hold                keeps the screen awake and prints "holding" until it is killed
//   service_helper restore             puts back the desktop pictures saved in the profile of
//                                      $XDG_CONFIG_HOME, as the settings panel's button does, and prints
//                                      "restored R failed F waiting W"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "store/settings.h"
#include "system/appearance.h"
#include "system/coffee_mode.h"
#include "system/wallpaper.h"

using namespace pelm;

namespace {

// Measures the longest gap between ticks of the main thread.
class StallMeter {
  public:
    StallMeter() {
        clock_.start();
        last_ = clock_.elapsed();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        timer_.start(10);
    }
    qint64 longest() const { return longest_; }

  private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

int switchMode(bool dark) {
    StallMeter stalls;
    Appearance appearance;
    int status = 1;
    QTimer::singleShot(0, [&] {
        appearance.switchTo(dark, [&](std::optional<Appearance::Failure> failure) {
            printLine(failure ? failure->description() : QStringLiteral("worked"));
            printLine(QStringLiteral("longest stall %1 ms").arg(stalls.longest()));
            status = 0;
            QCoreApplication::quit();
        });
    });
    QCoreApplication::exec();
    return status;
}

int hold() {
    CoffeeMode coffee;
    QTimer::singleShot(
        0, [&] { coffee.start(std::nullopt, [](bool on) { printLine(on ? "holding" : "refused"); }); });
    return QCoreApplication::exec();
}

int restore() {
    UserDefaults defaults(UserDefaults::standardFolder(), QStringLiteral("site.pelm.Pelmlight"));
    Settings settings(defaults);
    Wallpaper wallpaper(settings);
    int status = 1;
    QTimer::singleShot(0, [&] {
        wallpaper.restoreOriginals([&](Wallpaper::RestoreResult result) {
            printLine(QStringLiteral("restored %1 failed %2 waiting %3")
                          .arg(result.restored)
                          .arg(result.failed)
                          .arg(result.waiting));
            status = 0;
            QCoreApplication::quit();
        });
    });
    QCoreApplication::exec();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The desktop's pictures follow its screens, which need a display.
    const bool restoring = argc == 2 && QByteArray(argv[1]) == "restore";
    std::unique_ptr<QCoreApplication> app = restoring ? std::make_unique<QGuiApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList arguments = app->arguments();
    if (restoring) return restore();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("switch"))
        return switchMode(arguments[2] == QStringLiteral("dark"));
    if (arguments.size() == 2 && arguments[1] == QStringLiteral("hold")) return hold();
    std::fprintf(stderr, "usage: service_helper switch dark|light | hold | restore\n");
    return 2;
}
