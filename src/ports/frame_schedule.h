// Where an animation stands: which frame it shows at a given time and when its next
// change is due, for frames that each last their own delay, counted from an anchor (the
// desktop backends anchor every animation at a wall-clock second, so that the changes of
// several animations and the clock's tick fall together). Shared by the desktop backends'
// animated pictures; pure arithmetic, so tests drive it with any clock reading.
#pragma once

#include <cstdint>
#include <vector>

namespace dorvane {

struct FramePosition {
    int frame = 0;
    std::int64_t dueNs = 0;  // when the frame after it is due
};

// The frame shown at nowNs by an animation that showed frame `from` at anchorNs, each
// frame i lasting delaysMs[i] milliseconds and the last followed by the first, and when its
// next change is due (after nowNs). `from` is a valid frame, every delay above 0.
FramePosition FrameAt(const std::vector<int>& delaysMs, int from, std::int64_t anchorNs,
                      std::int64_t nowNs);

}  // namespace dorvane
