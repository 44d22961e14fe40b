// Missed alarms at every tick: what the tick does when the clock jumped over
// the alarm minute (a late ring or a "Missed alarm" balloon), came back to a
// minute that rang (kept silent), or left a ringing minute without passing its
// follow-up minute. A late ring or a jumped-over follow-up minute is played to
// the alarm checks as a window of time in which they see the alarm minute
// (sixty seconds from the late start) and then, for two ticks, its follow-up
// minute, so the indicator, the sound, the loop, a click on the indicator and
// the stop sixty seconds later all work as in the alarm's own minute.
#include "alarm/alarm.h"
#include "alarm/alarm_minutes.h"

namespace dorvane {

namespace {

constexpr std::int64_t kMinute = 60;
// The "Missed alarm" balloon stays until it is closed, or this long.
constexpr int kMissedAlarmBalloonMs = 10 * 60 * 1000;

}  // namespace

ClockDigits Alarm::MissedAlarmStep(const LocalTime& now, const ClockDigits& timeDigits) {
    const TickTime tick{now.epochSeconds, now.utcOffsetSeconds};
    const ClockDigits alarm = c_.AlarmDigits();
    const auto minuteOfDay = MinuteOfDay(alarm);
    const MissedAlarmVerdict verdict = DecideMissedAlarm(
        {previousTick_, tick, minuteOfDay, c_.AlarmArmed() == 1, lastRing_, held_});
    previousTick_ = tick;
    held_.reset();

    switch (verdict.action) {
        case MissedAlarm::Ring:
            window_ = Window{alarm, *FollowUpMinute(alarm), tick.epoch, tick.epoch + kMinute,
                             0,     verdict.alarmEpoch};
            break;
        case MissedAlarm::FollowUp:
            window_ = Window{alarm, *FollowUpMinute(alarm), tick.epoch, tick.epoch, 0, 0};
            break;
        case MissedAlarm::Notice:
            ShowMissed(alarm);
            break;
        case MissedAlarm::Hold:
            held_ = verdict.alarmEpoch;
            c_.SetAlarmSilenced(1);  // as if dismissed: the follow-up minute clears it
            break;
        case MissedAlarm::Nothing:
            break;
    }

    if (!window_) return timeDigits;
    Window& w = *window_;
    if (w.alarm != alarm) {  // a new alarm time was applied: the old one is over
        window_.reset();
        return timeDigits;
    }
    if (tick.epoch >= w.start && tick.epoch < w.ringUntil) return w.alarm;
    // Two ticks of the follow-up minute stop the sound and re-arm the alarm; a jump
    // out of the ringing minute comes here at once.
    if (w.followTicks >= 2) {
        window_.reset();
        return timeDigits;
    }
    ++w.followTicks;
    return w.followUp;
}

// Remembers when the alarm rang, so that the same minute does not ring twice.
void Alarm::NoteTriggered(const LocalTime& now) {
    if (!triggered_) return;
    triggered_ = false;
    const auto minuteOfDay = MinuteOfDay(c_.AlarmDigits());
    if (!minuteOfDay) return;
    const std::int64_t begun = window_ ? window_->alarmEpoch : now.epochSeconds - now.second;
    lastRing_ = RingRecord{*minuteOfDay, begun};
}

void Alarm::ShowMissed(const ClockDigits& alarm) {
    BalloonRequest balloon;
    balloon.title = "Missed alarm";
    balloon.text = alarm[0] + alarm[1] + ":" + alarm[2] + alarm[3];
    balloon.icon = BalloonIcon::Information;
    balloon.stem = StemBelow(needs_.clockBounds());
    balloon.avoid = needs_.clockBounds();
    balloon.timeoutMs = kMissedAlarmBalloonMs;
    balloon.closeButton = true;
    needs_.balloon.show(balloon);
}

}  // namespace dorvane
