// The alarm step of every tick: the trigger check, the re-arm check and the
// auto-stop check, in that order and each on its own, then the two checks
// that keep an alarm from being silent or from blocking the next day's alarm.
// No failure of a check leaves the tick.
#include <exception>

#include "alarm/alarm_minutes.h"
#include "alarm/sound_files.h"
#include "alarm/sound_progress.h"
#include "app/tform1.h"
#include "settings/first_values.h"

namespace dorvane {

namespace {

// Ticks after the one that started it that a sound may stand still before its
// end until it counts as not playing: the device may take a moment to start.
constexpr int kStallTicks = 2;
constexpr int kStartedThisTick = -1;

template <typename Check>
void Contained(Check&& check) {
    try {
        check();
    } catch (const std::exception&) {
        // A check's failure stays within the check; the tick goes on.
    }
}

}  // namespace

void TForm1::ShowIndicator() {
    Buzz.setVisible(true);
    Buzz.setAnimate(true);
}

void TForm1::HideIndicator() {
    Buzz.setVisible(false);
    Buzz.setAnimate(false);
}

void TForm1::AlarmStep(const ClockDigits& timeDigits) {
    Contained([&] { AlarmTriggerCheck(timeDigits); });
    Contained([&] { AlarmRearmCheck(timeDigits); });
    Contained([&] { AlarmAutoStopCheck(timeDigits); });
    Contained([&] { AlarmReleaseCheck(timeDigits); });
    Contained([&] { AlarmFallbackCheck(timeDigits); });
}

// Opens and plays one sound on the alarm player; false when it is no regular
// file or cannot be opened. Never throws. Only a regular file reaches the
// player: opening a FIFO or a device could wait for ever, a folder holds no sound.
bool TForm1::StartAlarmSound(const std::string& path) {
    if (!FileExists(path)) return false;
    try {
        MediaPlayer1.FileName = path;
        MediaPlayer1.Open();
        MediaPlayer1.Play();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The bundled alarm sound in the program's data folder; empty when that folder is not known.
std::string TForm1::BundledAlarmSound() const {
    try {
        return DataDir() + kBundledAlarm;
    } catch (const std::exception&) {
        return {};
    }
}

// The file the alarm opens first when its minute comes (see StartAlarmFrom): its own sound
// when that is a regular file, else the bundled one.
std::string TForm1::FirstAlarmSound() const {
    return FileExists(SoundPath()) ? SoundPath() : BundledAlarmSound();
}

// Starts the alarm with the first source that plays, from `first` on: the
// alarm's own sound, the bundled "alarm.mp3", and at last the beeps.
void TForm1::StartAlarmFrom(AlarmSource first) {
    alarmStalledTicks_ = kStartedThisTick;
    alarmLastPosition_ = -1;
    if (first == AlarmSource::OwnSound) {
        if (StartAlarmSound(SoundPath())) {
            alarmSource_ = AlarmSource::OwnSound;
            return;
        }
        first = AlarmSource::BundledSound;
    }
    if (first == AlarmSource::BundledSound) {
        const std::string bundled = BundledAlarmSound();
        if (!bundled.empty() && StartAlarmSound(bundled)) {
            alarmSource_ = AlarmSource::BundledSound;
            return;
        }
    }
    alarmSource_ = AlarmSource::Beeps;
}

// The alarm started by the trigger check is still meant to be heard: armed,
// not stopped, the indicator up, and still its minute. Between two passes of a
// sound without loop it still rings.
bool TForm1::AlarmRinging(const ClockDigits& timeDigits) const {
    return AlarmArmed() == 1 && AlarmSilenced() == 0 && Buzz.visible() &&
           IsAlarmMinute(timeDigits, AlarmDigits());
}

// The next source after one that played nothing.
void TForm1::AlarmSourceUnplayable() {
    StartAlarmFrom(alarmSource_ == AlarmSource::OwnSound ? AlarmSource::BundledSound
                                                         : AlarmSource::Beeps);
}

void TForm1::AlarmTriggerCheck(const ClockDigits& timeDigits) {
    if (AlarmArmed() != 1 || AlarmSounding() != 0 || AlarmSilenced() != 0) return;
    if (!IsAlarmMinute(timeDigits, AlarmDigits())) return;
    ShowIndicator();
    // Within its minute the alarm keeps to the source that played last: a sound
    // found unplayable is not tried again at every pass.
    StartAlarmFrom(alarmSource_ == AlarmSource::None ? AlarmSource::OwnSound : alarmSource_);
    SetAlarmSounding(1);  // whatever the sound did
    alarmTriggered_ = true;
}

void TForm1::AlarmRearmCheck(const ClockDigits& timeDigits) {
    if (!IsFollowUpMinute(timeDigits, AlarmDigits())) return;
    SetAlarmSilenced(0);
    HideIndicator();
}

void TForm1::AlarmAutoStopCheck(const ClockDigits& timeDigits) {
    if (!IsFollowUpMinute(timeDigits, AlarmDigits())) return;
    if (!MediaPlayer1.Playing()) return;
    MediaPlayer1.Stop();
    SetAlarmSounding(0);
    HideIndicator();
    SetAlarmSilenced(1);
}

// A silent or failed alarm must not block every later alarm: once its minute
// is over and nothing plays, the alarm player counts as free again.
void TForm1::AlarmReleaseCheck(const ClockDigits& timeDigits) {
    if (!IsFollowUpMinute(timeDigits, AlarmDigits())) return;
    if (MediaPlayer1.Playing()) return;
    SetAlarmSounding(0);
}

// Never a silent alarm: a sound that was started but is not heard for two ticks (not
// playing, or its position standing still where it would move) gives way to the next
// source, and the last source beeps once a second for as long as the alarm rings.
void TForm1::AlarmFallbackCheck(const ClockDigits& timeDigits) {
    if (alarmSource_ == AlarmSource::None) return;
    if (!AlarmRinging(timeDigits)) {
        alarmSource_ = AlarmSource::None;
        alarmStalledTicks_ = 0;
        return;
    }
    if (AlarmSounding() != 1) return;  // between two passes: the trigger check starts the next
    if (alarmSource_ != AlarmSource::Beeps) {
        bool stalled = true;
        if (MediaPlayer1.Playing()) {
            const std::int32_t position = MediaPlayer1.Position();
            stalled = position == alarmLastPosition_ &&
                      PositionShowsProgress(MediaPlayer1.Length(), CheckBox1.checked());
            alarmLastPosition_ = position;
        }
        alarmStalledTicks_ = stalled ? alarmStalledTicks_ + 1 : 0;
        if (alarmStalledTicks_ < kStallTicks) return;
        AlarmSourceUnplayable();
        alarmStalledTicks_ = 0;  // the next sound is looked at from the next tick on
        if (alarmSource_ != AlarmSource::Beeps) return;
    }
    ports_.desktop.beep(Beep::Alarm);
}

}  // namespace dorvane
