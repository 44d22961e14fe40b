// The SecondTimer port on Qt.
//
// Implements: ticks on the UI thread from Qt's event loop, so they never run
// beside another handler and go on inside nested loops (menus, dialogs, the
// drag); a single-shot timer armed again as each tick starts, so that a box
// the tick handler leaves open (served by its nested loop) holds no later tick
// back, the handler itself keeping ticks from overlapping; each tick starts at least 1000 ms (CLOCK_MONOTONIC) after the start of
// the previous one, at the first moment from then on that lies 5 to 35 ms past
// a wall-clock second (CLOCK_REALTIME, so a shifted clock moves it too). The
// first tick after start() falls exactly 5 ms past a second (at once when the
// timer starts in the first second of a minute). The Qt timer is
// armed 3 ms early and the last stretch is slept exactly; still, every wake-up
// comes a little late and the ticks creep through the window, so now and then
// one wall-clock second goes without a tick and the next lands 5 ms past its
// boundary again. The first second of a minute is never the one skipped: its
// tick runs late instead, so the face and the alarm follow the minute within
// the window. Missed seconds are not made up. With DORVANE_TICK_LOG=<file>
// every tick appends its wall-clock time in milliseconds to that file (for
// measuring; off by default).
// Not: a thread of its own (none is needed).
#pragma once

#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/tick_schedule.h"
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
    std::int64_t lastStartMono_ = 0;  // ns
    std::int64_t dueMono_ = 0;        // ns
    bool running_ = false;
    bool first_ = false;  // the next tick is the first since start()
    std::FILE* log_ = nullptr;
};

}  // namespace dorvane
