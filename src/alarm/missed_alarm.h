// What a tick does about an alarm minute that it did not see coming: the
// machine slept through it, the clock was set forward or back across it, or a
// daylight-saving change skipped or repeated it. A pure function of two clock
// readings (the previous tick and this one), the alarm and what has rung.
// Ticks a second apart on a day without a daylight-saving change only ever get
// Nothing from it (Hold only after a clock was set back), so ordinary ticks keep
// their alarm minute and follow-up minute as they are.
#pragma once

#include <cstdint>
#include <optional>

namespace dorvane {

// One reading of the wall clock: the instant and the zone's offset at it.
struct TickTime {
    std::int64_t epoch = 0;  // seconds since 1970-01-01 UTC
    int utcOffset = 0;       // local time minus UTC, in seconds

    // The local wall time as seconds since 1970-01-01 00:00 local.
    std::int64_t local() const { return epoch + utcOffset; }
};

// An alarm that rang: its minute of the day and the instant its minute began.
struct RingRecord {
    int minuteOfDay = 0;
    std::int64_t epoch = 0;
};

enum class MissedAlarm {
    Nothing,   // the tick goes on as usual
    Ring,      // ring now, late, as if the alarm minute had just begun
    Notice,    // too late to ring: tell the user the alarm was missed
    Hold,      // this alarm minute comes again too soon after it rang: keep it silent
    FollowUp,  // the clock left the alarm minute without passing its follow-up minute
};

struct MissedAlarmCase {
    std::optional<TickTime> previous;  // nothing on the first tick
    TickTime now;
    std::optional<int> alarm;  // minute of the day; nothing when the alarm digits are no time
    bool armed = false;
    std::optional<RingRecord> lastRing;
    std::optional<std::int64_t> held;  // the instant the pass of the minute held last began
};

struct MissedAlarmVerdict {
    MissedAlarm action = MissedAlarm::Nothing;
    // Ring, Notice, Hold: the instant the alarm minute began (for a minute that a
    // daylight-saving change skipped, the instant of this tick).
    std::int64_t alarmEpoch = 0;
    bool operator==(const MissedAlarmVerdict&) const = default;
};

// A skipped alarm minute less than this far behind (counted from its start) still rings.
inline constexpr std::int64_t kLateRingLimit = 15 * 60;
// The same alarm minute does not ring twice within this time of its first ring.
inline constexpr std::int64_t kRepeatHold = 12 * 3600;

// The decision, in this order:
//  - this tick enters the alarm minute (the previous tick was not in this same minute)
//    and the same alarm minute rang less than 12 hours away: Hold (a clock set back, the
//    repeated hour of a fall-back day); the further ticks of a held pass: Hold; any other
//    tick in the alarm minute: Nothing (the alarm checks ring it);
//  - the previous tick lay in the alarm minute and this one lies neither in it nor in
//    its follow-up minute: FollowUp;
//  - the wall clock went forward past the whole alarm minute since the previous tick
//    (also the hour a spring-forward day skips): with the alarm armed and not rung for
//    that minute within 12 hours, Ring when its minute began less than 15 minutes ago,
//    else Notice;
//  - otherwise Nothing.
MissedAlarmVerdict DecideMissedAlarm(const MissedAlarmCase& c);

}  // namespace dorvane
