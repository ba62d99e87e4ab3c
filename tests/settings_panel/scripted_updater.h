#pragma once

// The update driver's updater, played by the test: it does nothing by itself, and the test tells the
// driver what it found through `driver`.

#include <optional>

#include "platform/updater.h"

struct ScriptedUpdater : pelm::Updater {
    pelm::UpdaterDriver* driver = nullptr;
    void setAutomaticChecks(bool) override {}
    void setCheckInterval(pelm::Seconds) override {}
    std::optional<QString> start() override { return std::nullopt; }
    bool canCheckForUpdates() const override { return true; }
    void checkForUpdates() override {}
    void checkInBackground() override {}
};
