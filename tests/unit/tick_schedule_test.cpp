// When the second timer's ticks fall due: 5 ms past each wall-clock second, every
// second with its tick even after a late one, and never less than 900 ms apart.
#include "ports/tick_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace dorvane {
namespace {

constexpr std::int64_t kMs = 1'000'000;  // ns
constexpr std::int64_t kSecond = 1000 * kMs;
constexpr TickWindow kWindow{900 * kMs, 5 * kMs};
constexpr TickWindow kFirst{0, 5 * kMs};

// The wall clock runs this far ahead of the monotonic one in every case below.
constexpr std::int64_t kRealAhead = 1'765'800'000 * kSecond + 250 * kMs;

std::int64_t WallSecond(std::int64_t mono) {
    return (mono + kRealAhead) / kSecond;
}
std::int64_t PastTheSecond(std::int64_t mono) {
    return (mono + kRealAhead) % kSecond;
}

TEST(TickSchedule, NextTickIsDueJustPastTheSecondAfterTheOneThePreviousServed) {
    // Monotonic 10.755 s is wall clock xx.005.
    const std::int64_t onBoundary = 10 * kSecond + 755 * kMs;
    struct Case {
        const char* what;
        std::int64_t now;        // monotonic, ns
        std::int64_t lastStart;  // monotonic, ns
        TickWindow window;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"steady state: the next second", onBoundary + 2 * kMs, onBoundary, kWindow,
         onBoundary + kSecond},
        {"a tick 40 ms late: the next one on time, 960 ms after it", onBoundary + 42 * kMs,
         onBoundary + 40 * kMs, kWindow, onBoundary + kSecond},
        {"a tick 100 ms late: the next one on time, 900 ms after it", onBoundary + 102 * kMs,
         onBoundary + 100 * kMs, kWindow, onBoundary + kSecond},
        {"a tick 150 ms late: the next one 900 ms after it, in its own second",
         onBoundary + 152 * kMs, onBoundary + 150 * kMs, kWindow, onBoundary + 1050 * kMs},
        {"a tick 600 ms late: still the next second's, 900 ms after it", onBoundary + 602 * kMs,
         onBoundary + 600 * kMs, kWindow, onBoundary + 1500 * kMs},
        {"the tick's work ran past the due time: at once", onBoundary + kSecond + 30 * kMs,
         onBoundary, kWindow, onBoundary + kSecond + 30 * kMs},
        {"a start 1 ms before the due point serves that second", onBoundary - 1 * kMs + 2 * kMs,
         onBoundary - 1 * kMs, kWindow, onBoundary + kSecond},
        {"the first tick, started on a due point: the next second", onBoundary, onBoundary, kFirst,
         onBoundary + kSecond},
        {"the first tick, started 400 ms into a second: the next second", onBoundary + 400 * kMs,
         onBoundary + 400 * kMs, kFirst, onBoundary + kSecond},
        {"the timer started 1 ms into a second: the first tick 4 ms later", onBoundary - 4 * kMs,
         onBoundary - 4 * kMs, kFirst, onBoundary},
    };
    for (const Case& c : cases) {
        const std::int64_t due =
            NextTickDue(c.now + kRealAhead, c.now, c.lastStart, kSecond, c.window);
        EXPECT_EQ(due, c.expected) << c.what;
    }
}

// A day of ticks on a loaded machine: each wakes 0.05 to 0.35 ms late, and now and
// then one starts 20 to 400 ms late. Every wall-clock second has exactly one tick,
// ticks are never less than 900 ms apart, and a tick after an on-time one is on time.
TEST(TickSchedule, UnderLoadEverySecondHasItsTick) {
    std::uint32_t random = 12345;  // a fixed pseudo-random run
    auto next = [&random](std::uint32_t range) {
        random = random * 1664525u + 1013904223u;
        return static_cast<std::int64_t>((random >> 8) % range);
    };
    std::int64_t now = 10 * kSecond;
    std::int64_t start = now;
    std::int64_t previous = -1;
    std::map<std::int64_t, int> ticksPerSecond;
    int late = 0;
    for (int tick = 0; tick < 86'400; ++tick) {
        const std::int64_t due =
            NextTickDue(now + kRealAhead, now, start, kSecond, tick == 0 ? kFirst : kWindow);
        std::int64_t delay = 50'000 + next(300'000);
        if (next(100) < 8) {
            delay += 20 * kMs + next(380 * 1000) * 1000;
            ++late;
        }
        start = due + delay;
        if (previous >= 0) {
            ASSERT_GE(start - previous, 900 * kMs) << "tick " << tick;
        }
        ++ticksPerSecond[WallSecond(start)];
        if (delay < kMs && previous >= 0 && PastTheSecond(previous) < 100 * kMs) {
            ASSERT_LT(PastTheSecond(start), 6 * kMs) << "tick " << tick;
        }
        previous = start;
        now = start + 2 * kMs;  // the tick's own work
    }
    EXPECT_GT(late, 1000);
    const std::int64_t first = ticksPerSecond.begin()->first;
    const std::int64_t last = ticksPerSecond.rbegin()->first;
    EXPECT_EQ(static_cast<std::int64_t>(ticksPerSecond.size()), last - first + 1)
        << "a second without a tick";
    for (const auto& [second, count] : ticksPerSecond) ASSERT_EQ(count, 1) << second;
}

}  // namespace
}  // namespace dorvane
