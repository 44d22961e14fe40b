// When a second timer's next tick is due: at a fixed point just past the next
// wall-clock second after the one the previous tick served, so that every second
// has its tick, and never sooner than a least gap after the previous tick (a tick
// may thus come a little early after a late one). Shared by the desktop backends'
// SecondTimer adapters; pure arithmetic, so tests drive it with any pair of clock
// readings.
#pragma once

#include <cstdint>

namespace dorvane {

struct TickWindow {
    std::int64_t gap;     // least time between two tick starts
    std::int64_t offset;  // where in the wall-clock second a tick is due
};

// The monotonic time at which the next tick is due. The previous tick, started at
// lastStartMono, served the wall-clock second it started in (counted from `offset`
// past the second, a start up to 2 ms before that still counting for it); the next
// tick is due `offset` past the following second, but not before lastStartMono + gap
// and not before now. When the timer has just started (lastStartMono = now, gap 0),
// the first tick is due just past the next second. nowReal and nowMono are one
// reading of both clocks; all times in one unit, `second` of them a second.
std::int64_t NextTickDue(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastStartMono,
                         std::int64_t second, const TickWindow& window);

}  // namespace dorvane
