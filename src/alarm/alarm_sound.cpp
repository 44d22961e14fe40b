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

// The end of a play. A sound that reached its end loops when the box is ticked,
// else it frees the alarm player. A notice of a play that a command stopped or
// replaced changes nothing, and nothing is replayed unless the player is still
// meant to sound. A play that failed or ended without a moment of sound is
// unplayable: the ringing alarm moves on to its next source, a preview ends.
void TForm1::MediaPlayer1Notify(NotifyReason reason) {
    if (reason == NotifyReason::Aborted || reason == NotifyReason::Superseded) return;
    const std::int32_t position = MediaPlayer1.Position();
    const std::int32_t length = MediaPlayer1.Length();
    if (reason == NotifyReason::Successful && position < length) return;
    if (AlarmSounding() != 1) return;
    const bool heard = reason == NotifyReason::Successful && length > 0;
    if (!heard) {
        if (alarmSource_ == AlarmSource::OwnSound || alarmSource_ == AlarmSource::BundledSound) {
            AlarmSourceUnplayable();
        } else {
            SetAlarmSounding(0);
        }
        return;
    }
    if (CheckBox1.checked()) {
        MediaPlayer1.Rewind();
        MediaPlayer1.Play();
    } else {
        SetAlarmSounding(0);
    }
}

void TForm1::BuzzClick() {
    HideIndicator();
    SetAlarmSilenced(1);
    MediaPlayer1.Stop();
    SetAlarmSounding(0);
}

// The box also tells the device to loop by itself: it queues each pass before the
// last one ends, which leaves no gap (a replay after the end notice would).
void TForm1::CheckBox1Click() {
    MediaPlayer1.SetNotify(CheckBox1.checked());
    MediaPlayer1.SetLoop(CheckBox1.checked());
}

}  // namespace dorvane
