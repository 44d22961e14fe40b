// The alarm player's device is asked to get ready once each time the alarm minute
// comes near (the sound machinery is not loaded before, so the clock at rest goes
// without it); the trigger check then finds it loaded. Until the alarm minute, the
// file the alarm will open is kept open ahead, so that the sound starts with its
// minute: asked at every tick, since the sound may be chosen anew, or opened by the
// preview, meanwhile. It is let go when the alarm minute has passed or the alarm
// was turned off or moved away.
#include <exception>

#include "alarm/alarm_minutes.h"
#include "alarm/sound_readiness.h"
#include "app/tform1.h"

namespace dorvane {

void TForm1::ReadyAlarmSound(const ClockDigits& timeDigits) {
    const auto minute = MinuteOfDay(timeDigits);
    const SoundReadinessCase now{minute.value_or(-1), MinuteOfDay(AlarmDigits()),
                                 AlarmArmed() == 1};
    const bool due = AlarmSoundDueSoon(now);
    if (due && !alarmSoundDue_) {
        try {
            ports_.alarmDevice.getReady();
        } catch (const std::exception&) {
            // The first open loads what it needs itself: the alarm still rings.
        }
    }
    try {
        if (AlarmSoundOpenAhead(now)) {
            ports_.alarmDevice.prepare(FirstAlarmSound());
        } else if (alarmSoundDue_ && !due) {
            ports_.alarmDevice.prepare({});
        }
    } catch (const std::exception&) {
        // The alarm then opens its file at its minute.
    }
    alarmSoundDue_ = due;
}

}  // namespace dorvane
