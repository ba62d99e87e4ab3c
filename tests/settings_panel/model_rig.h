#pragma once

// The settings model over the whole pull engine (see the light's rig), with a pull shortcut of its own over
// fake desktop keys, pickers that the test answers, and a count of the panel's relayouts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "../light/controller_rig.h"
#include "../light/light_fixture.h"
#include "../system/fakes.h"
#include "settings_panel/settings_model.h"
#include "system/hot_key.h"

namespace modelrig {

// A picker that stays up until the test answers it.
class Picker final : public pelm::FilePicker {
  public:
    struct Log {
        std::vector<pelm::PickerRequest> shown;
        int fronts = 0;
        std::function<void(std::optional<QString>)> answer;
    };
    Picker(pelm::PickerRequest request, Log& log) : request_(std::move(request)), log_(log) {}
    void show(std::function<void(std::optional<QString>)> done) override {
        log_.shown.push_back(request_);
        log_.answer = std::move(done);
    }
    void bringToFront() override { ++log_.fronts; }

  private:
    pelm::PickerRequest request_;
    Log& log_;
};

struct ModelRig {
    // With `light` false the model works without a pull controller, as after the light ended.
    explicit ModelRig(bool light = true,
                      std::vector<pelm::Design> loaded = {lightfixture::pullString(), lightfixture::object()})
        : rig(loaded.front(), loaded), model(*rig.settings, loaded, &hotKey) {
        if (light) model.setPull(rig.controller.get());
        model.onLayoutChange = [this] { ++relayouts; };
        model.makePicker = [this](const pelm::PickerRequest& request) {
            return std::make_unique<Picker>(request, pickers);
        };
    }

    // Answers the picker that is up, as the dialog would after it closed.
    void answerPicker(std::optional<QString> path) {
        auto answer = std::exchange(pickers.answer, nullptr);
        ASSERT_TRUE(answer);
        answer(std::move(path));
    }

    pelm::UserDefaults& defaults() { return *rig.defaults; }
    QStringList logged(const QString& kind) const { return rig.logged(kind); }

    lightfixture::ControllerRig rig;
    fakes::GlobalKeys keys;
    pelm::HotKey hotKey{keys};
    pelm::SettingsModel model;
    Picker::Log pickers;
    int relayouts = 0;
};

}  // namespace modelrig
