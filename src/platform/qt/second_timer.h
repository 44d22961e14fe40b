// The SecondTimer port on Qt.
//
// Implements: ticks on the UI thread from Qt's event loop, so they never run
// beside another handler and go on inside nested loops (menus, dialogs, the
// drag); a single-shot precise timer armed again only after a tick has
// returned, so ticks never overlap and a tick waiting in a modal box holds the
// next one back; each tick falls due just after a wall-clock second boundary
// (5 ms past it, by CLOCK_REALTIME, so a shifted clock moves it too) and at
// least 1000 ms (CLOCK_MONOTONIC) after the start of the previous one; the
// first comes at least 1000 ms after start(). Missed seconds are not made up.
// With DORVANE_TICK_LOG=<file> every tick appends its milliseconds past the
// wall-clock second to that file (for measuring; off by default).
// Not: a thread of its own (none is needed).
#pragma once

#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/timer.h"

namespace dorvane {

class QtSecondTimer final : public SecondTimer {
  public:
    QtSecondTimer();
    ~QtSecondTimer() override;

    void start(std::function<void()> onTick) override;
    void stop() override;

  private:
    void tick();
    void arm();

    QTimer timer_;
    std::function<void()> onTick_;
    std::int64_t lastStartMono_ = 0;
    bool running_ = false;
    std::FILE* log_ = nullptr;
};

// How long to wait from now (wall clock nowReal, monotonic nowMono, both in ms)
// for the first moment at least `gap` ms after lastStartMono (monotonic) that
// lies `offset` to `offset + slack` ms past a wall-clock second.
std::int64_t DelayToNextTick(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastStartMono,
                             std::int64_t gap, std::int64_t offset, std::int64_t slack);

}  // namespace dorvane
