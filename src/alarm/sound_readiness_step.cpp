// The alarm player's device is asked to get ready once each time the alarm minute
// comes near (the sound machinery is not loaded before, so the clock at rest goes
// without it); the trigger check then finds it loaded. Until the alarm minute, the
// file the alarm will open is kept open ahead, so that the sound starts with its
// minute: asked at every tick, since the sound may be chosen anew, or opened by the
// preview, meanwhile. It is let go when the alarm minute has passed or the alarm
// was turned off or moved away.
#include <exception>

#include "alarm/alarm.h"
#include "alarm/alarm_minutes.h"
#include "alarm/sound_readiness.h"

namespace dorvane {

void Alarm::ReadySound(const ClockDigits& timeDigits) {
    const auto minute = MinuteOfDay(timeDigits);
    const SoundReadinessCase now{minute.value_or(-1), MinuteOfDay(c_.AlarmDigits()),
                                 c_.AlarmArmed() == 1};
    const bool due = AlarmSoundDueSoon(now);
    if (due && !soundDue_) {
        try {
            needs_.device.getReady();
        } catch (const std::exception&) {
            // The first open loads what it needs itself: the alarm still rings.
        }
    }
    try {
        if (AlarmSoundOpenAhead(now)) {
            needs_.device.prepare(FirstSound());
        } else if (soundDue_ && !due) {
            needs_.device.prepare({});
        }
    } catch (const std::exception&) {
        // The alarm then opens its file at its minute.
    }
    soundDue_ = due;
}

}  // namespace dorvane
