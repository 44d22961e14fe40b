// Whether a position read once a tick can show that a sound is heard: the decision as a
// table.
#include "alarm/sound_progress.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

TEST(SoundProgress, ALoopedSoundWhosePassesFillATickShowsNoProgressByItsPosition) {
    const struct {
        std::int32_t lengthMs;
        bool loop;
        bool shows;
    } cases[] = {
        // Without the loop the position moves until the end, whatever the length.
        {1000, false, true},
        {500, false, true},
        {3000, false, true},
        {0, false, true},
        // Looped: back in place after a whole number of passes, give or take 20 ms.
        {1000, true, false},
        {500, true, false},
        {250, true, false},
        {200, true, false},
        {999, true, false},
        {1019, true, false},
        {981, true, false},
        {505, true, false},
        {20, true, false},
        {1, true, false},
        // Looped, but a tick ends elsewhere in a pass: the position moves.
        {1020, true, true},
        {980, true, true},
        {1100, true, true},
        {2000, true, true},
        {3000, true, true},
        {750, true, true},
        {60, true, true},
        // No sound: nothing loops, the position is judged as always.
        {0, true, true},
        {-1, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PositionShowsProgress(c.lengthMs, c.loop), c.shows)
            << c.lengthMs << " ms, loop " << c.loop;
    }
}

}  // namespace
}  // namespace dorvane
