// Whether a sound's position, read once a tick, can show that the sound is heard. A pure
// function of the sound's length and of the loop.
#pragma once

#include <cstdint>

namespace dorvane {

// The time between two ticks, in milliseconds.
inline constexpr std::int32_t kTickMs = 1000;
// How far a position must be expected to move between two ticks for a position that stands
// still to mean a sound that is not heard: ticks come a few milliseconds late on a busy
// machine, and the position is read to the millisecond.
inline constexpr std::int32_t kLeastVisibleMoveMs = 20;

// True when a playing sound's position moves visibly from one tick to the next. Without
// the loop it always does until its end. A sound the device loops by itself starts its
// next pass in place, so its position comes back to the same place after a whole number
// of passes: when a tick lasts a whole number of passes, give or take kLeastVisibleMoveMs,
// a position that stands still says nothing (a one-second or half-second looped sound).
bool PositionShowsProgress(std::int32_t lengthMs, bool loop);

}  // namespace dorvane
