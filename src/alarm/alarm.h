// The alarm: the switch, the minute that rings, what it plays and what it falls back
// to, the stop indicator, the loop, the sound made ready ahead of the minute, and the
// minutes the clock jumped over. Its state lives in its controls (AlarmControls) and
// in the fields below; the form's handlers call into it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "alarm/alarm_controls.h"
#include "alarm/missed_alarm.h"
#include "ports/balloon.h"
#include "ports/desktop.h"
#include "ports/local_clock.h"
#include "ports/media_device.h"
#include "ports/process.h"

namespace dorvane {

class Alarm {
  public:
    // What the alarm needs besides its controls.
    struct Needs {
        Desktop& desktop;                   // the beeps
        MediaDevice& device;                // the alarm player's device, made ready ahead
        Process& process;                   // the program's own sounds
        Balloon& balloon;                   // "Missed alarm"
        std::function<Rect()> clockBounds;  // where the clock stands, for the balloon
    };

    Alarm(AlarmControls controls, Needs needs);
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    AlarmControls& controls() { return c_; }
    const AlarmControls& controls() const { return c_; }

    // Every tick, with the clock's time: a jump over the alarm minute, the sound made
    // ready ahead, the alarm checks, and a ring remembered. No failure leaves it.
    void Tick(const LocalTime& now, const ClockDigits& timeDigits);
    // The alarm checks (trigger, re-arm, auto-stop, release, fall-back) on a minute.
    void Step(const ClockDigits& timeDigits);
    // A click on the switch: arms or disarms, with the switch's sound.
    void Toggle();
    // The panel's preview: plays the alarm's sound, or stops the one playing.
    void Preview();
    // The end of a play of the alarm player.
    void PlayerNotified(NotifyReason reason);
    // A click on the stop indicator: the alarm is silent until its next day.
    void Silence();
    // The loop box changed: the device loops by itself while it is ticked.
    void LoopChanged();

  private:
    enum class Source { None, OwnSound, BundledSound, Beeps };

    // The alarm's own sound when it is a file, else the bundled one.
    std::string FirstSound() const;

    void ShowIndicator();
    void HideIndicator();
    bool StartSound(const std::string& path);
    std::string BundledSound() const;
    void StartFrom(Source first);
    void SourceUnplayable();
    bool Ringing(const ClockDigits& timeDigits) const;
    void TriggerCheck(const ClockDigits& timeDigits);
    void RearmCheck(const ClockDigits& timeDigits);
    void AutoStopCheck(const ClockDigits& timeDigits);
    void ReleaseCheck(const ClockDigits& timeDigits);
    void FallbackCheck(const ClockDigits& timeDigits);
    // Asks the device to get ready when the alarm minute comes soon, and to keep the
    // file the alarm will open open ahead until that minute (sound_readiness_step.cpp).
    void ReadySound(const ClockDigits& timeDigits);

    // --- missed alarms (missed_alarm_step.cpp)
    // A stretch of time in which the alarm checks see the alarm minute and then its
    // follow-up minute instead of the clock's time: a late ring, or a follow-up minute
    // the clock jumped over.
    struct Window {
        ClockDigits alarm, followUp;
        std::int64_t start = 0, ringUntil = 0;  // the alarm minute, seconds since the epoch
        int followTicks = 0;                    // ticks it gave the follow-up minute
        std::int64_t alarmEpoch = 0;            // when the minute that rings late began
    };
    ClockDigits MissedAlarmStep(const LocalTime& now, const ClockDigits& timeDigits);
    void NoteTriggered(const LocalTime& now);
    void ShowMissed(const ClockDigits& alarm);

    AlarmControls c_;
    Needs needs_;
    bool soundDue_ = false;           // the last tick found the alarm minute near
    Source source_ = Source::None;    // what the ringing alarm plays
    int stalledTicks_ = 0;            // ticks its sound was not heard
    std::int32_t lastPosition_ = -1;  // its position at the last tick
    std::optional<TickTime> previousTick_;
    std::optional<RingRecord> lastRing_;
    std::optional<Window> window_;
    std::optional<std::int64_t> held_;  // the pass of the alarm minute being kept silent
    bool triggered_ = false;            // the trigger check rang during this tick's step
};

}  // namespace dorvane
