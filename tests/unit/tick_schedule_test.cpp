// When the second timer's ticks fall due: just past each wall-clock second, never
// less than a second apart, and never skipping the first second of a minute.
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
    // Monotonic 59.755 s is wall clock hh:mm:00.005.
    const std::int64_t minuteStart = 59 * kSecond + 755 * kMs;
    struct Case {
        const char* what;
        std::int64_t now;        // monotonic, ns
        std::int64_t lastStart;  // monotonic, ns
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
        {"the first second of a minute is never skipped: a late tick runs at once",
         minuteStart + 40 * kMs, minuteStart - kSecond + 40 * kMs, minuteStart + 40 * kMs},
        {"... but in its last 5 ms it waits for the next second's window", minuteStart + 996 * kMs,
         minuteStart - 4 * kMs, minuteStart + kSecond},
    };
    for (const Case& c : cases) {
        const std::int64_t due =
            NextTickDue(c.now + kRealAhead, c.now, c.lastStart, kSecond, kWindow);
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

// A day of ticks that each wake a little after their due time: never two less than a
// second apart, each 5 to 36 ms past its second (the creep through the window
// undone by skipping a second now and then), and every minute's first second has
// its tick.
TEST(TickSchedule, TicksStayInTheWindowAndNeverSkipTheMinute) {
    std::uint32_t jitter = 12345;  // wake-ups 50 to 350 µs late, a fixed pseudo-random run
    std::int64_t start = 10 * kSecond;
    std::int64_t now = start;
    std::int64_t previous = -1;
    int skipped = 0;
    std::int64_t minutesTicked = 0;
    for (int tick = 0; tick < 86'400; ++tick) {
        const std::int64_t due = NextTickDue(now + kRealAhead, now, start, kSecond, kWindow);
        jitter = jitter * 1664525u + 1013904223u;
        start = due + 50'000 + (jitter >> 8) % 300'000;
        if (previous >= 0) {
            ASSERT_GE(start - previous, kSecond) << "tick " << tick;
            if (start - previous > 1500 * kMs) ++skipped;
        }
        const std::int64_t past = PastTheSecond(start);
        ASSERT_GE(past, 5 * kMs) << "tick " << tick;
        ASSERT_LE(past, 36 * kMs) << "tick " << tick;
        if (((start + kRealAhead) / kSecond) % 60 == 0) ++minutesTicked;
        previous = start;
        now = start + 2 * kMs;  // the tick's own work
    }
    const std::int64_t minutes =
        (start + kRealAhead) / (60 * kSecond) - (10 * kSecond + kRealAhead) / (60 * kSecond);
    EXPECT_EQ(minutesTicked, minutes);
    EXPECT_GT(skipped, 0);  // the creep is real; it is undone by skipping
}

}  // namespace
}  // namespace dorvane
