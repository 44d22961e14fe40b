#include "ports/frame_schedule.h"

namespace dorvane {

namespace {
constexpr std::int64_t kMs = 1'000'000;  // ns
}

FramePosition FrameAt(const std::vector<int>& delaysMs, int from, std::int64_t anchorNs,
                      std::int64_t nowNs) {
    const int n = static_cast<int>(delaysMs.size());
    FramePosition p{from, anchorNs + static_cast<std::int64_t>(delaysMs[from]) * kMs};
    std::int64_t cycle = 0;
    for (int d : delaysMs) cycle += static_cast<std::int64_t>(d) * kMs;
    // Whole rounds at once (they end on the same frame), then frame by frame.
    if (p.dueNs <= nowNs) p.dueNs += (nowNs - p.dueNs) / cycle * cycle;
    while (p.dueNs <= nowNs) {
        p.frame = (p.frame + 1) % n;
        p.dueNs += static_cast<std::int64_t>(delaysMs[p.frame]) * kMs;
    }
    return p;
}

}  // namespace dorvane
