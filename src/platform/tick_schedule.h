// When a second timer's next tick is due: just past the next wall-clock second,
// and never less than a second after the previous tick was due. Shared by the
// desktop backends' SecondTimer adapters; pure arithmetic, so tests drive it with
// any pair of clock readings.
#pragma once

#include <cstdint>

namespace dorvane {

struct TickWindow {
    std::int64_t gap;     // least time between two ticks' due times
    std::int64_t offset;  // where in the wall-clock second a tick should start
    std::int64_t slack;   // how much later than offset still counts
};

// The monotonic time at which the next tick is due: the first moment at least
// `gap` after lastDueMono (and not before now) that lies within
// [offset, offset + slack] past a wall-clock second. nowReal and nowMono are
// one reading of both clocks; all times in one unit, `second` of them a second.
std::int64_t NextTickDue(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastDueMono,
                         std::int64_t second, const TickWindow& window);

// What the next tick's gap counts from, once a tick due at dueMono has started at
// startMono: its due time when it started on time (within `onTime`), so that the
// wake-up latency of one tick does not push every later one through the second;
// its real start when it ran late, so that a late tick is not followed closely.
std::int64_t TickReference(std::int64_t dueMono, std::int64_t startMono, std::int64_t onTime);

}  // namespace dorvane
