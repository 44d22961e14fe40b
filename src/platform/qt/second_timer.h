// The SecondTimer port on Qt.
//
// Implements: ticks on the UI thread from Qt's event loop, so they never run
// beside another handler and go on inside nested loops (menus, dialogs, the
// drag); a single-shot timer armed again as each tick starts, so that a box
// the tick handler leaves open (served by its nested loop) holds no later tick
// back, the handler itself keeping ticks from overlapping. Each tick is due
// 5 ms past the wall-clock second (CLOCK_REALTIME, so a shifted clock moves it
// too) that follows the one the previous tick started in, and never sooner than
// 900 ms (CLOCK_MONOTONIC) after the previous tick: a late tick does not push
// the next one into the second after, so every second has its tick, and after
// a late one the next may come up to 100 ms early. The first tick after start()
// falls 5 ms past the next second. The Qt timer is armed for the due time
// rounded up to the millisecond, so that a tick is one wake-up of the process;
// should it fire early, the rest is slept. With DORVANE_TICK_LOG=<file> every tick
// appends its wall-clock time in milliseconds to that file (for measuring; off
// by default).
// Not: a thread of its own (none is needed).
#pragma once

#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "ports/tick_schedule.h"
#include "ports/timer.h"

namespace dorvane {

class QtSecondTimer final : public SecondTimer {
  public:
    QtSecondTimer();
    ~QtSecondTimer() override;

    void start(std::function<void()> onTick) override;
    void stop() override;
    // Runs a tick at once, outside the schedule, and times the next one from it as
    // from any tick (a second on, just past a wall-clock second): for a machine that
    // has just woken up, whose wall clock has moved on. Nothing while stopped.
    void tickNow();

  private:
    void tick();
    void arm();

    QTimer timer_;
    std::function<void()> onTick_;
    std::int64_t lastStartMono_ = 0;  // ns
    std::int64_t dueMono_ = 0;        // ns
    bool running_ = false;
    bool first_ = false;  // the next tick is the first since start()
    std::FILE* log_ = nullptr;
};

}  // namespace dorvane
