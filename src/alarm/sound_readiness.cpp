#include "alarm/sound_readiness.h"

namespace dorvane {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

}  // namespace

bool AlarmSoundDueSoon(const SoundReadinessCase& c) {
    if (!c.armed || !c.alarm) return false;
    if (*c.alarm < 0 || *c.alarm >= kMinutesPerDay) return false;
    if (c.minuteOfDay < 0 || c.minuteOfDay >= kMinutesPerDay) return false;
    // Minutes from now until the alarm minute comes next, 0 when it is this minute.
    const int ahead =
        ((*c.alarm - c.minuteOfDay) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
    return ahead <= kSoundReadyLeadMinutes;
}

bool AlarmSoundOpenAhead(const SoundReadinessCase& c) {
    return AlarmSoundDueSoon(c) && *c.alarm != c.minuteOfDay;
}

}  // namespace dorvane
