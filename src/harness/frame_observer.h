#pragma once

// A runner's hold on the controller's per-frame observer. A run can outlive its controller (a run lasts
// as long as its next step is pending, and the clock that holds that step may outlast the controller),
// and another run can take the observer over: letting go then must touch neither the gone controller
// nor the other run's observer.

#include <functional>
#include <memory>

#include "light/pull_controller.h"

namespace pelm::harness {

class FrameObserver {
  public:
    explicit FrameObserver(PullController& pull) : pull_(pull) {}
    ~FrameObserver() { detach(); }
    FrameObserver(const FrameObserver&) = delete;
    FrameObserver& operator=(const FrameObserver&) = delete;

    void attach(std::function<void(const LightMotion::Outcome&)> observe) {
        // The token lives in the observer the controller holds, so it ends with the controller too.
        auto token = std::make_shared<bool>(true);
        attached_ = token;
        pull_.onFrame = [token, observe = std::move(observe)](const LightMotion::Outcome& outcome) {
            observe(outcome);
        };
    }

    void detach() {
        if (!attached_.expired()) pull_.onFrame = nullptr;
        attached_.reset();
    }

  private:
    PullController& pull_;
    std::weak_ptr<bool> attached_;
};

}  // namespace pelm::harness
