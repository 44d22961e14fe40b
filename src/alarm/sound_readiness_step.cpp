// The alarm player's device is asked to get ready once each time the alarm minute
// comes near (the sound machinery is not loaded before, so the clock at rest goes
// without it); the trigger check then finds it loaded.
#include <exception>

#include "alarm/alarm_minutes.h"
#include "alarm/sound_readiness.h"
#include "app/tform1.h"

namespace dorvane {

void TForm1::ReadyAlarmSound(const std::array<std::string, 4>& timeDigits) {
    const auto minute = MinuteOfDay(timeDigits);
    const bool due =
        minute && AlarmSoundDueSoon({*minute, MinuteOfDay(AlarmDigits()), AlarmArmed() == 1});
    if (due && !alarmSoundDue_) {
        try {
            ports_.alarmDevice.getReady();
        } catch (const std::exception&) {
            // The first open loads what it needs itself: the alarm still rings.
        }
    }
    alarmSoundDue_ = due;
}

}  // namespace dorvane
