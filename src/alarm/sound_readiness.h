// When the alarm's sound must be made ready. Loading the sound machinery costs memory
// that the clock at rest does without, and takes up to a second on a busy machine, so
// it is loaded a little before the alarm minute rather than at start-up. A pure
// function of the minute the alarm checks see and of the alarm.
#pragma once

#include <optional>

namespace dorvane {

// Whole minutes before the alarm minute from which its sound is kept ready: far more than
// the load takes, and a tick that comes late or a clock set forward a little still finds
// it ready.
inline constexpr int kSoundReadyLeadMinutes = 2;

struct SoundReadinessCase {
    int minuteOfDay = 0;       // the minute the alarm checks see, 0..1439
    std::optional<int> alarm;  // the alarm's minute of the day; nothing when the digits are no time
    bool armed = false;
};

// True when the alarm is armed and its minute is this minute or one of the next
// kSoundReadyLeadMinutes, over midnight too. A late ring after a jump of the clock is seen
// as its alarm minute (the checks are handed that minute), so it is ready then as well.
bool AlarmSoundDueSoon(const SoundReadinessCase& c);

// True when the file the alarm will open is kept open ahead: its minute is near
// (AlarmSoundDueSoon) but is not this minute. In its minute the alarm opens the file at once,
// and what it opened then is not opened ahead once more.
bool AlarmSoundOpenAhead(const SoundReadinessCase& c);

}  // namespace dorvane
