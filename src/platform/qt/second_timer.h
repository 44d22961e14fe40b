// The SecondTimer port on Qt.
//
// Implements: ticks on the UI thread from Qt's event loop, so they never run
// beside another handler and go on inside nested loops (menus, dialogs, the
// drag); a single-shot timer armed again only after a tick has returned, so
// ticks never overlap and a tick waiting in a modal box holds the next one
// back; each tick starts at least 1000 ms (CLOCK_MONOTONIC) after the start of
// the previous one, and at the first moment from then on that lies 5 to 35 ms
// past a wall-clock second (CLOCK_REALTIME, so a shifted clock moves it too).
// The Qt timer is armed 3 ms early and the last stretch is slept exactly, so a
// late wake-up does not push the ticks through the second; when they have
// drifted past the window all the same, one wall-clock second goes without a
// tick and the next lands 5 ms past its boundary again. Missed seconds are not
// made up. With DORVANE_TICK_LOG=<file> every tick appends its wall-clock
// time in milliseconds to that file (for measuring; off by default).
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
    std::int64_t lastStartMono_ = 0;  // ns
    std::int64_t dueMono_ = 0;        // ns
    bool running_ = false;
    std::FILE* log_ = nullptr;
};

struct TickWindow {
    std::int64_t gap;     // least time between two tick starts
    std::int64_t offset;  // where in the wall-clock second a tick should start
    std::int64_t slack;   // how much later than offset still counts
};

// The monotonic time at which the next tick is due: the first moment at least
// `gap` after lastStartMono (and not before now) that lies within
// [offset, offset + slack] past a wall-clock second. nowReal and nowMono are
// one reading of both clocks; all times in one unit, `second` of them a second.
std::int64_t NextTickDue(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastStartMono,
                         std::int64_t second, const TickWindow& window);

}  // namespace dorvane
