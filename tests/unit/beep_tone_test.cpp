// The tones of the beeps, where a desktop makes them itself.
#include "ports/beep_tone.h"

#include <gtest/gtest.h>

namespace dorvane {
namespace {

// Every beep is a tone one hears as a beep, and the alarm's, sounded once a second, leaves a
// silence between two of them so that they are heard as beeps, not as one long tone.
TEST(BeepToneTest, EachKindIsAShortAudibleTone) {
    for (const Beep kind : {Beep::Default, Beep::Asterisk, Beep::Hand, Beep::Plain, Beep::Alarm}) {
        const BeepTone tone = ToneOf(kind);
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_GE(tone.hz, 200);
        EXPECT_LE(tone.hz, 4000);
        EXPECT_GE(tone.ms, 80);
        EXPECT_LE(tone.ms, 500);
    }
    EXPECT_LE(ToneOf(Beep::Alarm).ms, 600) << "the alarm's beeps, one a second, would run together";
}

}  // namespace
}  // namespace dorvane
