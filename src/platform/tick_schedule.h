// When a second timer's next tick is due: just past the next wall-clock second,
// and never less than a second after the previous tick started. Shared by the
// desktop backends' SecondTimer adapters; pure arithmetic, so tests drive it with
// any pair of clock readings.
#pragma once

#include <cstdint>

namespace dorvane {

struct TickWindow {
    std::int64_t gap;     // least time between two tick starts
    std::int64_t offset;  // where in the wall-clock second a tick should start
    std::int64_t slack;   // how much later than offset still counts
};

// The monotonic time at which the next tick is due: the first moment at least
// `gap` after lastStartMono (and not before now) that lies within
// [offset, offset + slack] past a wall-clock second; in the first second of a
// minute (by the wall clock's seconds since the epoch, so in any zone whose
// offset is whole minutes) the first moment at least `gap` after lastStartMono,
// so that the minute's tick is never skipped. nowReal and nowMono are one
// reading of both clocks; all times in one unit, `second` of them a second.
std::int64_t NextTickDue(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastStartMono,
                         std::int64_t second, const TickWindow& window);

}  // namespace dorvane
