#include "platform/tick_schedule.h"

#include <algorithm>

namespace dorvane {
namespace {

std::int64_t FloorMod(std::int64_t a, std::int64_t m) {
    return ((a % m) + m) % m;
}

}  // namespace

std::int64_t NextTickDue(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastStartMono,
                         std::int64_t second, const TickWindow& w) {
    const std::int64_t earliestMono = std::max(nowMono, lastStartMono + w.gap);
    const std::int64_t earliestReal = nowReal + (earliestMono - nowMono);
    const std::int64_t past = FloorMod(earliestReal - w.offset, second);
    if (past <= w.slack) return earliestMono;
    // Past the window the tick waits for the next second and this one goes
    // without, unless this is the first second of a minute: then the tick runs
    // late rather than a second late.
    const std::int64_t secondStart = earliestReal - w.offset - past;
    const bool minuteStart = FloorMod(secondStart / second, 60) == 0;
    if (minuteStart && past < second - w.offset) return earliestMono;
    return earliestMono + second - past;
}

}  // namespace dorvane
