// One clock for every animated picture (the colon, the stop indicator).
//
// Implements: a single Qt timer, armed for the earliest frame change of all the running
// animations, so that two animations cost no more wake-ups than their changes; frame times
// as given (each frame for its own delay), the changes of every animation counted from the
// wall-clock second (5 ms past it, when the clock ticks), so that a change due in the same
// millisecond as the tick, or as another animation's, is made in the same wake-up. An
// animation started (or resumed) goes on as if it had been running since the last second:
// its first frame may be shown for less than its delay.
// Not: frames of their own (the caller shows them), a thread of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace dorvane::frame_clock {

using Handle = std::uint64_t;

// Starts an animation of delaysMs.size() frames at frame `from`: `show` is called with the
// new frame number at each change. Needs at least two frames; returns 0 (nothing started)
// otherwise.
Handle Start(std::vector<int> delaysMs, int from, std::function<void(int)> show);

// Stops the animation (nothing more is shown); 0 and stopped handles are ignored.
void Stop(Handle handle);

}  // namespace dorvane::frame_clock
