// The alarm switch: a click arms or disarms the alarm, with the switch sound.
#include "alarm/alarm.h"
#include "alarm/sound_files.h"

namespace dorvane {

void Alarm::Toggle() {
    const std::string click = needs_.process.dataFolder() + "bip.mp3";
    if (FileExists(click)) {
        try {
            c_.MediaPlayer2.FileName = click;
            c_.MediaPlayer2.Open();
            c_.MediaPlayer2.Play();
        } catch (const MediaError&) {
            // A switch sound that cannot be played never blocks the switch.
        }
    }
    if (c_.AlarmArmed() != 0) {
        c_.LedOn.setVisible(false);
        c_.SetAlarmArmed(0);
        c_.Image2.setHint("Alarm deactivated");
        c_.SetAlarmSilenced(0);
        c_.SetAlarmSounding(0);
        if (c_.Buzz.animate() && c_.MediaPlayer1.Playing()) {
            HideIndicator();
            c_.MediaPlayer1.Stop();
            c_.SetAlarmSounding(0);
        }
    } else {
        c_.LedOn.setVisible(true);
        c_.SetAlarmArmed(1);
        c_.Image2.setHint("Alarm activated");
    }
}

}  // namespace dorvane
