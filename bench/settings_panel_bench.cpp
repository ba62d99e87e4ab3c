// The settings panel's hot paths, over the real model and pages: the first opening painted whole, a tab
// change, one step of a grip drag, and the memory that 200 openings and closings leave. Run by hand:
// settings_panel_bench.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <clocale>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include <QTemporaryDir>

#include "onboarding/updates.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/settings_panel.h"
#include "ui/fonts.h"
#include "ui/symbols.h"

using namespace pelm;

namespace {

// The updater, which finds nothing here.
struct QuietUpdater : Updater {
    void setAutomaticChecks(bool) override {}
    void setCheckInterval(Seconds) override {}
    std::optional<QString> start() override { return std::nullopt; }
    bool canCheckForUpdates() const override { return true; }
    void checkForUpdates() override {}
    void checkInBackground() override {}
};

// The panel over the real model with every design and page, in a profile of its own.
struct RealPanel {
    QTemporaryDir folder;
    UserDefaults defaults{folder.path(), QStringLiteral("site.pelm.Pelmlight")};
    Settings settings{defaults};
    Updates updates{defaults, {QStringLiteral("pelmlight")}, [](UpdaterDriver&, const QStringList&) {
                        return std::make_unique<QuietUpdater>();
                    }};
    SettingsModel model{
        settings, Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs"))).designs};
    SettingsController controller{[this]() -> SettingsModel& {
        model.setUpdates(&updates);
        return model;
    }()};
};

// The whole window painted, as the display would get it.
void paint(SettingsPanel& panel) {
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    panel.render(&image);
}

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return 0;
}

void firstOpening(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RealPanel real;
        state.ResumeTiming();
        real.controller.showUnderStatusItem();
        paint(real.controller.panel());
        state.PauseTiming();
        real.controller.close();
        state.ResumeTiming();
    }
}

void tabChange(benchmark::State& state) {
    RealPanel real;
    real.controller.showUnderStatusItem();
    paint(real.controller.panel());
    int step = 0;
    for (auto _ : state) {
        real.model.menuTab.set(MenuTab(++step % 5));
        paint(real.controller.panel());
    }
}

void gripStep(benchmark::State& state) {
    RealPanel real;
    real.controller.showUnderStatusItem();
    int step = 0;
    for (auto _ : state) {
        real.model.setMenuScale(false, 0.8 + 0.01 * (++step % 30));
        real.controller.applyPanelSize();
        paint(real.controller.panel());
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Qt gives the process the user's locale; the printed figures keep the point.
    std::setlocale(LC_NUMERIC, "C");
    const Bundle bundle(PELM_BUNDLE_DIR);
    registerSpaceGroteskFont(bundle);
    useSymbolsOf(bundle);
    {
        // The very first opening of the process, before any font or picture was used.
        RealPanel real;
        SettingsController& controller = real.controller;
        QElapsedTimer timer;
        timer.start();
        controller.showUnderStatusItem();
        paint(controller.panel());
        std::printf("first opening of the process painted in %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
        controller.close();
        // Two rounds: the first fills the caches that stay, the second shows whether anything else grows.
        for (int round = 1; round <= 2; ++round) {
            const long before = residentKilobytes();
            for (int i = 0; i < 200; ++i) {
                controller.showUnderStatusItem();
                paint(controller.panel());
                controller.close();
                QApplication::processEvents();
            }
            std::printf("200 openings and closings, round %d: resident memory %ld kB before, %ld kB after\n",
                        round, before, residentKilobytes());
        }
    }
    benchmark::RegisterBenchmark("settings/first-opening", firstOpening)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("settings/tab-change", tabChange)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("settings/grip-step", gripStep)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
