// Playback handlers of the alarm player: the preview, the end-of-sound notice
// (the loop), the stop indicator and the loop box.
#include "alarm/sound_files.h"
#include "app/tform1.h"

namespace dorvane {

// A toggle on AlarmSounding, not on the player's mode.
void TForm1::Image10Click() {
    if (AlarmSounding() == 1) {
        MediaPlayer1.Stop();
        SetAlarmSounding(0);
        return;
    }
    MediaPlayer1.FileName = SoundPath();
    MediaPlayer1.Open();
    if (FileExists(SoundPath())) MediaPlayer1.Play();
    SetAlarmSounding(1);
}

// Every notice, whatever its reason: a sound that reached its end loops when
// the box is ticked, else it frees the alarm player.
void TForm1::MediaPlayer1Notify(NotifyReason) {
    if (CheckBox1.checked()) {
        const std::int32_t position = MediaPlayer1.Position();
        const std::int32_t length = MediaPlayer1.Length();
        if (position >= length) {
            MediaPlayer1.Rewind();
            MediaPlayer1.Play();
        }
    } else {
        const std::int32_t position = MediaPlayer1.Position();
        const std::int32_t length = MediaPlayer1.Length();
        if (position >= length) SetAlarmSounding(0);
    }
}

void TForm1::BuzzClick() {
    HideIndicator();
    SetAlarmSilenced(1);
    MediaPlayer1.Stop();
    SetAlarmSounding(0);
}

void TForm1::CheckBox1Click() {
    MediaPlayer1.SetNotify(CheckBox1.checked());
}

}  // namespace dorvane
