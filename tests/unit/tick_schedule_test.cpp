// When the second timer's ticks fall due: just past each wall-clock second, never
// less than a second apart, and without creeping through the second.
#include "platform/tick_schedule.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

constexpr std::int64_t kMs = 1'000'000;  // ns
constexpr std::int64_t kSecond = 1000 * kMs;
constexpr TickWindow kWindow{1000 * kMs, 5 * kMs, 30 * kMs};

// The wall clock runs this far ahead of the monotonic one in every case below.
constexpr std::int64_t kRealAhead = 1'765'800'000 * kSecond + 250 * kMs;

std::int64_t PastTheSecond(std::int64_t mono) {
    return (mono + kRealAhead) % kSecond;
}

TEST(TickSchedule, NextTickFallsDueJustPastASecondAndASecondAfterThePrevious) {
    // Monotonic 10.755 s is wall clock xx.005.
    const std::int64_t onBoundary = 10 * kSecond + 755 * kMs;
    struct Case {
        const char* what;
        std::int64_t now;      // monotonic, ns
        std::int64_t lastDue;  // monotonic, ns
        std::int64_t expected;
    };
    const Case cases[] = {
        {"steady state: a second after the previous due time", onBoundary + 2 * kMs, onBoundary,
         onBoundary + kSecond},
        {"first tick 400 ms into a second: the next boundary after a full second",
         onBoundary + 400 * kMs, onBoundary + 400 * kMs, onBoundary + 2 * kSecond},
        {"a gap ending inside the window is kept as it is", onBoundary + 20 * kMs,
         onBoundary - kSecond + 20 * kMs, onBoundary + 20 * kMs},
        {"a gap ending 1 ms past the window waits for the next second", onBoundary + 31 * kMs,
         onBoundary - kSecond + 31 * kMs, onBoundary + kSecond},
        {"the timer woke late but inside the window: tick at once", onBoundary + kSecond + 12 * kMs,
         onBoundary, onBoundary + kSecond + 12 * kMs},
        {"the timer woke 600 ms late: the next boundary", onBoundary + kSecond + 600 * kMs,
         onBoundary, onBoundary + 2 * kSecond},
    };
    for (const Case& c : cases) {
        const std::int64_t due =
            NextTickDue(c.now + kRealAhead, c.now, c.lastDue, kSecond, kWindow);
        EXPECT_EQ(due, c.expected) << c.what;
    }
}

// With no gap and no slack (the first tick after the timer starts) the tick falls
// exactly on the offset, so that every later tick keeps that phase.
TEST(TickSchedule, FirstTickFallsExactlyOnTheOffset) {
    const TickWindow first{0, 5 * kMs, 0};
    const std::int64_t onBoundary = 10 * kSecond + 755 * kMs;  // wall clock xx.005
    EXPECT_EQ(NextTickDue(onBoundary + kRealAhead, onBoundary, onBoundary, kSecond, first),
              onBoundary);
    const std::int64_t later = onBoundary + 12 * kMs;
    EXPECT_EQ(NextTickDue(later + kRealAhead, later, later, kSecond, first), onBoundary + kSecond);
}

TEST(TickSchedule, TheGapCountsFromTheDueTimeOnlyWhenTheTickStartedOnTime) {
    const std::int64_t due = 50 * kSecond;
    EXPECT_EQ(TickReference(due, due + 80'000, kMs), due);                 // woke 80 µs late
    EXPECT_EQ(TickReference(due, due + kMs, kMs), due);                    // 1 ms is still on time
    EXPECT_EQ(TickReference(due, due + 400 * kMs, kMs), due + 400 * kMs);  // held back
}

// A day of ticks that each wake 150 µs after their due time: they stay 5 ms past
// their second, no second is skipped, and no two are due less than a second apart.
TEST(TickSchedule, WakeUpLatencyDoesNotCreepThroughTheSecond) {
    const std::int64_t latency = 150'000;
    std::int64_t reference = 10 * kSecond;
    std::int64_t now = reference;
    std::int64_t previousDue = -1;
    for (int tick = 0; tick < 86'400; ++tick) {
        const std::int64_t due = NextTickDue(now + kRealAhead, now, reference, kSecond, kWindow);
        if (previousDue >= 0) {
            ASSERT_EQ(due - previousDue, kSecond) << "tick " << tick;
        }
        if (tick > 0) {
            ASSERT_EQ(PastTheSecond(due), 5 * kMs) << "tick " << tick;
        }
        const std::int64_t start = due + latency;
        reference = TickReference(due, start, kMs);
        now = start + 2 * kMs;  // the tick's own work
        previousDue = due;
    }
}

}  // namespace
}  // namespace dorvane
