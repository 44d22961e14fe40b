#include "ports/tick_schedule.h"

#include <algorithm>

namespace dorvane {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t m) {
    return a / m - ((a % m) < 0 ? 1 : 0);
}

}  // namespace

std::int64_t NextTickDue(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastStartMono,
                         std::int64_t second, const TickWindow& w) {
    // Clock slewing may start a tick a hair before its due point: it still serves that second.
    const std::int64_t early = second / 500;  // 2 ms
    const std::int64_t lastStartReal = nowReal - (nowMono - lastStartMono);
    const std::int64_t served = FloorDiv(lastStartReal - w.offset + early, second);
    const std::int64_t dueReal = (served + 1) * second + w.offset;
    const std::int64_t dueMono = nowMono + (dueReal - nowReal);
    return std::max({dueMono, lastStartMono + w.gap, nowMono});
}

}  // namespace dorvane
