// The alarm switch: a click arms or disarms the alarm, with the switch sound.
#include "alarm/sound_files.h"
#include "app/tform1.h"

namespace dorvane {

void TForm1::Image2Click() {
    const std::string click = DataDir() + "bip.mp3";
    if (FileExists(click)) {
        try {
            MediaPlayer2.FileName = click;
            MediaPlayer2.Open();
            MediaPlayer2.Play();
        } catch (const MediaError&) {
            // A switch sound that cannot be played never blocks the switch.
        }
    }
    if (AlarmArmed() != 0) {
        LedOn.setVisible(false);
        SetAlarmArmed(0);
        Image2.setHint("Alarm deactivated");
        SetAlarmSilenced(0);
        SetAlarmSounding(0);
        if (Buzz.animate() && MediaPlayer1.Playing()) {
            HideIndicator();
            MediaPlayer1.Stop();
            SetAlarmSounding(0);
        }
    } else {
        LedOn.setVisible(true);
        SetAlarmArmed(1);
        Image2.setHint("Alarm activated");
    }
}

}  // namespace dorvane
