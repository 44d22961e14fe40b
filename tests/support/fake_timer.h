// Fake one-second timer: the test fires the ticks.
#pragma once

#include <functional>

#include "ports/timer.h"

namespace dorvane::testing {

class FakeSecondTimer final : public SecondTimer {
  public:
    bool running = false;
    void start(std::function<void()> onTick) override {
        onTick_ = std::move(onTick);
        running = true;
    }
    void stop() override { running = false; }
    void fire() {
        if (running && onTick_) onTick_();
    }

  private:
    std::function<void()> onTick_;
};

}  // namespace dorvane::testing
