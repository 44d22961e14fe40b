// Playback handlers of the alarm player: the preview, the end-of-sound notice
// (the loop), the stop indicator and the loop box.
#include "alarm/alarm.h"
#include "alarm/sound_files.h"

namespace dorvane {

// A toggle on AlarmSounding, not on the player's mode.
void Alarm::Preview() {
    if (c_.AlarmSounding() == 1) {
        c_.MediaPlayer1.Stop();
        c_.SetAlarmSounding(0);
        return;
    }
    c_.MediaPlayer1.FileName = c_.SoundPath();
    c_.MediaPlayer1.Open();
    if (FileExists(c_.SoundPath())) c_.MediaPlayer1.Play();
    c_.SetAlarmSounding(1);
}

// The end of a play. A sound that reached its end loops when the box is ticked,
// else it frees the alarm player. A notice of a play that a command stopped or
// replaced changes nothing, and nothing is replayed unless the player is still
// meant to sound. A play that failed or ended without a moment of sound is
// unplayable: the ringing alarm moves on to its next source, a preview ends.
void Alarm::PlayerNotified(NotifyReason reason) {
    if (reason == NotifyReason::Aborted || reason == NotifyReason::Superseded) return;
    const std::int32_t position = c_.MediaPlayer1.Position();
    const std::int32_t length = c_.MediaPlayer1.Length();
    if (reason == NotifyReason::Successful && position < length) return;
    if (c_.AlarmSounding() != 1) return;
    const bool heard = reason == NotifyReason::Successful && length > 0;
    if (!heard) {
        if (source_ == Source::OwnSound || source_ == Source::BundledSound) {
            SourceUnplayable();
        } else {
            c_.SetAlarmSounding(0);
        }
        return;
    }
    if (c_.CheckBox1.checked()) {
        c_.MediaPlayer1.Rewind();
        c_.MediaPlayer1.Play();
    } else {
        c_.SetAlarmSounding(0);
    }
}

void Alarm::Silence() {
    HideIndicator();
    c_.SetAlarmSilenced(1);
    c_.MediaPlayer1.Stop();
    c_.SetAlarmSounding(0);
}

// The box also tells the device to loop by itself: it queues each pass before the
// last one ends, which leaves no gap (a replay after the end notice would).
void Alarm::LoopChanged() {
    c_.MediaPlayer1.SetNotify(c_.CheckBox1.checked());
    c_.MediaPlayer1.SetLoop(c_.CheckBox1.checked());
}

}  // namespace dorvane
