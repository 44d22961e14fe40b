// Where an animation stands: the frame shown at a time and when the next change falls,
// each frame for its own delay, counted from the anchor.
#include "ports/frame_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dorvane {
namespace {

constexpr std::int64_t kMs = 1'000'000;  // ns
constexpr std::int64_t kAnchor = 5000 * kMs;

TEST(FrameSchedule, EachFrameLastsItsOwnDelayAndTheLastIsFollowedByTheFirst) {
    struct Case {
        std::vector<int> delays;
        int from;
        std::int64_t afterMs;  // since the anchor
        int frame;
        std::int64_t dueMs;  // since the anchor
    };
    const Case cases[] = {
        {{500, 500}, 0, 0, 0, 500},        // at the anchor: the first frame
        {{500, 500}, 0, 499, 0, 500},      // just before its change
        {{500, 500}, 0, 500, 1, 1000},     // a change due now is made
        {{700, 700}, 0, 1400, 0, 2100},    // a whole blink: the first frame again
        {{700, 700}, 1, 100, 1, 700},      // started on the second frame
        {{100, 300, 50}, 0, 420, 2, 450},  // unequal frames, a third one
        {{100, 300, 50}, 2, 60, 0, 150},   // from the last frame on to the first
        {{500, 500}, 0, 7 * 86'400'000LL + 250, 0, 7 * 86'400'000LL + 500},  // a week on
    };
    for (const Case& c : cases) {
        const FramePosition p = FrameAt(c.delays, c.from, kAnchor, kAnchor + c.afterMs * kMs);
        EXPECT_EQ(p.frame, c.frame) << "from " << c.from << " after " << c.afterMs << " ms";
        EXPECT_EQ(p.dueNs, kAnchor + c.dueMs * kMs)
            << "from " << c.from << " after " << c.afterMs << " ms";
    }
}

TEST(FrameSchedule, TwoAnimationsOfHalfASecondAnchoredAtOneSecondChangeTogether) {
    // The colon and the stop indicator, started at different times in the same second.
    const std::int64_t now1 = kAnchor + 120 * kMs, now2 = kAnchor + 830 * kMs;
    const FramePosition a = FrameAt({500, 500}, 0, kAnchor, now1);
    const FramePosition b = FrameAt({500, 500}, 0, kAnchor, now2);
    EXPECT_EQ(a.dueNs, kAnchor + 500 * kMs);
    EXPECT_EQ(b.dueNs, kAnchor + 1000 * kMs);
    EXPECT_EQ((b.dueNs - a.dueNs) % (500 * kMs), 0);
}

}  // namespace
}  // namespace dorvane
