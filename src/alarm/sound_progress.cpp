#include "alarm/sound_progress.h"

namespace dorvane {

bool PositionShowsProgress(std::int32_t lengthMs, bool loop) {
    if (!loop) return true;
    if (lengthMs <= 0) return true;                // nothing loops without a sound
    const std::int32_t move = kTickMs % lengthMs;  // the move of the position in a tick
    const std::int32_t fromWholePasses = move < lengthMs - move ? move : lengthMs - move;
    return fromWholePasses >= kLeastVisibleMoveMs;
}

}  // namespace dorvane
