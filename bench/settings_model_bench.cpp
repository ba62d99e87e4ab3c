// What the settings model costs each time the panel opens (a reload with nothing changed, with an item
// chosen) and the first time (the design tiles of every shipped design). Run by hand:
// settings_model_bench [--benchmark_filter=...].

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/bookmark.h"
#include "platform/bundle.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_model.h"
#include "store/keys.h"
#include "store/settings.h"

#include "shipped_designs.h"

using namespace pelm;

namespace {

struct Store {
    QTemporaryDir folder;
    UserDefaults defaults{folder.path(), QStringLiteral("site.pelm.Pelmlight")};
    Settings settings{defaults};
};

void reloadUnchanged(benchmark::State& state) {
    Store store;
    if (state.range(0)) {
        const QString item = store.folder.filePath(QStringLiteral("notes.txt"));
        QFile(item).open(QIODevice::WriteOnly);
        store.defaults.set(keys::OpenItemBookmark, Value(Data{*Bookmark::make(item)}));
    }
    SettingsModel model(store.settings, shippedDesigns());
    model.reload();
    for (auto _ : state) model.reload();
}

void firstThumbnails(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        SettingsModel model(store.settings, shippedDesigns());
        model.loadThumbnails();
        benchmark::DoNotOptimize(model.thumbnails().size());
    }
    state.counters["designs"] = static_cast<double>(shippedDesigns().size());
}

}  // namespace

BENCHMARK(reloadUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstThumbnails)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
