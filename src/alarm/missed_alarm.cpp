#include "alarm/missed_alarm.h"

namespace dorvane {

namespace {

constexpr std::int64_t kDay = 24 * 3600;

// Seconds since local midnight (0..86399) of local wall seconds.
std::int64_t TimeOfDay(std::int64_t local) {
    return ((local % kDay) + kDay) % kDay;
}

bool InMinute(const TickTime& t, int minuteOfDay) {
    return TimeOfDay(t.local()) / 60 == minuteOfDay;
}

// The instant the local minute of `t` began.
std::int64_t MinuteStart(const TickTime& t) {
    return t.epoch - TimeOfDay(t.local()) % 60;
}

bool RangNear(const std::optional<RingRecord>& ring, int minuteOfDay, std::int64_t epoch) {
    if (!ring || ring->minuteOfDay != minuteOfDay) return false;
    const std::int64_t apart = epoch > ring->epoch ? epoch - ring->epoch : ring->epoch - epoch;
    return apart < kRepeatHold;
}

// The instant at which the local wall time `local` fell between the two ticks: read
// with this tick's offset, else with the previous one's; a wall time that neither
// reading puts between them was skipped by a change of offset, and counts as now.
std::int64_t InstantBetween(std::int64_t local, const TickTime& previous, const TickTime& now) {
    for (const int offset : {now.utcOffset, previous.utcOffset}) {
        const std::int64_t instant = local - offset;
        if (instant > previous.epoch && instant <= now.epoch) return instant;
    }
    return now.epoch;
}

}  // namespace

MissedAlarmVerdict DecideMissedAlarm(const MissedAlarmCase& c) {
    if (!c.alarm) return {};
    const int alarm = *c.alarm;

    if (InMinute(c.now, alarm)) {
        // Ticks within one pass of the minute are the alarm's own; a tick that enters
        // the minute starts another pass of it.
        const std::int64_t begun = MinuteStart(c.now);
        const bool samePass =
            c.previous && InMinute(*c.previous, alarm) && MinuteStart(*c.previous) == begun;
        const bool hold = samePass ? c.held == begun : RangNear(c.lastRing, alarm, begun);
        if (hold) return {MissedAlarm::Hold, begun};
        return {};
    }
    if (!c.previous) return {};
    const TickTime& previous = *c.previous;

    if (InMinute(previous, alarm)) {
        const std::int64_t minute = previous.local() - TimeOfDay(previous.local()) % 60;
        const std::int64_t now = c.now.local();
        if (now < minute || now >= minute + 120) return {MissedAlarm::FollowUp, 0};
        return {};
    }

    // The last alarm minute that ended at or before this tick, in local wall time.
    const std::int64_t now = c.now.local();
    std::int64_t minute = now - TimeOfDay(now) + std::int64_t{alarm} * 60;
    if (minute + 60 > now) minute -= kDay;
    if (minute <= previous.local() || !c.armed) return {};

    const std::int64_t begun = InstantBetween(minute, previous, c.now);
    if (RangNear(c.lastRing, alarm, begun)) return {};
    if (c.now.epoch - begun < kLateRingLimit) return {MissedAlarm::Ring, begun};
    return {MissedAlarm::Notice, begun};
}

}  // namespace dorvane
