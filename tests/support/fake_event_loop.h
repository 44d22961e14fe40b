// Fake event loop: run() plays what the test scripted for the running loop, then the calls
// posted meanwhile, and returns; it records ends, and lets the test lose the display.
#pragma once

#include <deque>
#include <functional>

#include "ports/event_loop.h"

namespace dorvane::testing {

class FakeEventLoop final : public EventLoop {
  public:
    // What happens while the loop runs (the user's and the desktop's events).
    std::function<void()> whileRunning;
    int runs = 0;
    int ends = 0;
    bool running = false;
    std::deque<std::function<void()>> posted;

    void run() override {
        ++runs;
        if (ends > 0) return;
        running = true;
        if (whileRunning) whileRunning();
        runPosted();
        running = false;
    }
    void end() override { ++ends; }
    void post(std::function<void()> call) override { posted.push_back(std::move(call)); }
    void setLostHandler(std::function<void()> handler) override { lost_ = std::move(handler); }

    // Runs the posted calls, oldest first, those they post included.
    void runPosted() {
        while (!posted.empty()) {
            auto call = std::move(posted.front());
            posted.pop_front();
            call();
        }
    }
    // The display goes away: the process would end without run() returning.
    void loseDisplay() {
        if (lost_) lost_();
    }
    bool hasLostHandler() const { return static_cast<bool>(lost_); }

  private:
    std::function<void()> lost_;
};

}  // namespace dorvane::testing
