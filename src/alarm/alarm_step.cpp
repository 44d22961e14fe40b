// The alarm step of every tick: the trigger check, the re-arm check and the
// auto-stop check, in that order and each on its own, then the two checks
// that keep an alarm from being silent or from blocking the next day's alarm.
// No failure of a check leaves the tick.
#include <exception>
#include <utility>

#include "alarm/alarm.h"
#include "alarm/alarm_minutes.h"
#include "alarm/sound_files.h"
#include "alarm/sound_progress.h"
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

Alarm::Alarm(AlarmControls controls, Needs needs) : c_(controls), needs_(std::move(needs)) {}

void Alarm::Tick(const LocalTime& now, const ClockDigits& timeDigits) {
    try {
        // A jump of the clock may hand the alarm checks another minute than the clock's.
        const ClockDigits seen = MissedAlarmStep(now, timeDigits);
        ReadySound(seen);
        Step(seen);
        NoteTriggered(now);
    } catch (...) {
    }
}

void Alarm::ShowIndicator() {
    c_.Buzz.setVisible(true);
    c_.Buzz.setAnimate(true);
}

void Alarm::HideIndicator() {
    c_.Buzz.setVisible(false);
    c_.Buzz.setAnimate(false);
}

void Alarm::Step(const ClockDigits& timeDigits) {
    Contained([&] { TriggerCheck(timeDigits); });
    Contained([&] { RearmCheck(timeDigits); });
    Contained([&] { AutoStopCheck(timeDigits); });
    Contained([&] { ReleaseCheck(timeDigits); });
    Contained([&] { FallbackCheck(timeDigits); });
}

// Opens and plays one sound on the alarm player; false when it is no regular
// file or cannot be opened. Never throws. Only a regular file reaches the
// player: opening a FIFO or a device could wait for ever, a folder holds no sound.
bool Alarm::StartSound(const std::string& path) {
    if (!FileExists(path)) return false;
    try {
        c_.MediaPlayer1.FileName = path;
        c_.MediaPlayer1.Open();
        c_.MediaPlayer1.Play();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The bundled alarm sound in the program's data folder; empty when that folder is not known.
std::string Alarm::BundledSound() const {
    try {
        return needs_.process.dataFolder() + kBundledAlarm;
    } catch (const std::exception&) {
        return {};
    }
}

// The file the alarm opens first when its minute comes (see StartFrom): its own sound
// when that is a regular file, else the bundled one.
std::string Alarm::FirstSound() const {
    return FileExists(c_.SoundPath()) ? c_.SoundPath() : BundledSound();
}

// Starts the alarm with the first source that plays, from `first` on: the
// alarm's own sound, the bundled "alarm.mp3", and at last the beeps.
void Alarm::StartFrom(Source first) {
    stalledTicks_ = kStartedThisTick;
    lastPosition_ = -1;
    if (first == Source::OwnSound) {
        if (StartSound(c_.SoundPath())) {
            source_ = Source::OwnSound;
            return;
        }
        first = Source::BundledSound;
    }
    if (first == Source::BundledSound) {
        const std::string bundled = BundledSound();
        if (!bundled.empty() && StartSound(bundled)) {
            source_ = Source::BundledSound;
            return;
        }
    }
    source_ = Source::Beeps;
}

// The alarm started by the trigger check is still meant to be heard: armed,
// not stopped, the indicator up, and still its minute. Between two passes of a
// sound without loop it still rings.
bool Alarm::Ringing(const ClockDigits& timeDigits) const {
    return c_.AlarmArmed() == 1 && c_.AlarmSilenced() == 0 && c_.Buzz.visible() &&
           IsAlarmMinute(timeDigits, c_.AlarmDigits());
}

// The next source after one that played nothing.
void Alarm::SourceUnplayable() {
    StartFrom(source_ == Source::OwnSound ? Source::BundledSound : Source::Beeps);
}

void Alarm::TriggerCheck(const ClockDigits& timeDigits) {
    if (c_.AlarmArmed() != 1 || c_.AlarmSounding() != 0 || c_.AlarmSilenced() != 0) return;
    if (!IsAlarmMinute(timeDigits, c_.AlarmDigits())) return;
    ShowIndicator();
    // Within its minute the alarm keeps to the source that played last: a sound
    // found unplayable is not tried again at every pass.
    StartFrom(source_ == Source::None ? Source::OwnSound : source_);
    c_.SetAlarmSounding(1);  // whatever the sound did
    triggered_ = true;
}

void Alarm::RearmCheck(const ClockDigits& timeDigits) {
    if (!IsFollowUpMinute(timeDigits, c_.AlarmDigits())) return;
    c_.SetAlarmSilenced(0);
    HideIndicator();
}

void Alarm::AutoStopCheck(const ClockDigits& timeDigits) {
    if (!IsFollowUpMinute(timeDigits, c_.AlarmDigits())) return;
    if (!c_.MediaPlayer1.Playing()) return;
    c_.MediaPlayer1.Stop();
    c_.SetAlarmSounding(0);
    HideIndicator();
    c_.SetAlarmSilenced(1);
}

// A silent or failed alarm must not block every later alarm: once its minute
// is over and nothing plays, the alarm player counts as free again.
void Alarm::ReleaseCheck(const ClockDigits& timeDigits) {
    if (!IsFollowUpMinute(timeDigits, c_.AlarmDigits())) return;
    if (c_.MediaPlayer1.Playing()) return;
    c_.SetAlarmSounding(0);
}

// Never a silent alarm: a sound that was started but is not heard for two ticks (not
// playing, or its position standing still where it would move) gives way to the next
// source, and the last source beeps once a second for as long as the alarm rings.
void Alarm::FallbackCheck(const ClockDigits& timeDigits) {
    if (source_ == Source::None) return;
    if (!Ringing(timeDigits)) {
        source_ = Source::None;
        stalledTicks_ = 0;
        return;
    }
    if (c_.AlarmSounding() != 1) return;  // between two passes: the trigger check starts the next
    if (source_ != Source::Beeps) {
        bool stalled = true;
        if (c_.MediaPlayer1.Playing()) {
            const std::int32_t position = c_.MediaPlayer1.Position();
            stalled = position == lastPosition_ &&
                      PositionShowsProgress(c_.MediaPlayer1.Length(), c_.CheckBox1.checked());
            lastPosition_ = position;
        }
        stalledTicks_ = stalled ? stalledTicks_ + 1 : 0;
        if (stalledTicks_ < kStallTicks) return;
        SourceUnplayable();
        stalledTicks_ = 0;  // the next sound is looked at from the next tick on
        if (source_ != Source::Beeps) return;
    }
    needs_.desktop.beep(Beep::Alarm);
}

}  // namespace dorvane
