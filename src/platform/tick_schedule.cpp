#include "platform/tick_schedule.h"

#include <algorithm>

namespace dorvane {
namespace {

std::int64_t FloorMod(std::int64_t a, std::int64_t m) {
    return ((a % m) + m) % m;
}

}  // namespace

std::int64_t NextTickDue(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastDueMono,
                         std::int64_t second, const TickWindow& w) {
    const std::int64_t earliestMono = std::max(nowMono, lastDueMono + w.gap);
    const std::int64_t earliestReal = nowReal + (earliestMono - nowMono);
    const std::int64_t past = FloorMod(earliestReal - w.offset, second);
    return earliestMono + (past <= w.slack ? 0 : second - past);
}

std::int64_t TickReference(std::int64_t dueMono, std::int64_t startMono, std::int64_t onTime) {
    return startMono - dueMono <= onTime ? dueMono : startMono;
}

}  // namespace dorvane
