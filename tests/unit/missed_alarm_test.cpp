// What a tick does about an alarm minute it did not see coming, as one table:
// (previous tick, this tick, alarm, armed, last ring) -> (action, when the
// alarm minute began). Times are local wall times with their UTC offset;
// the Paris rows are the daylight-saving days of 2026 (29 March: 02:00 CET
// becomes 03:00 CEST; 25 October: 03:00 CEST becomes 02:00 CET).
#include "alarm/missed_alarm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_clock.h"

namespace dorvane {

// Names in failure messages.
void PrintTo(MissedAlarm a, std::ostream* out) {
    // The names must follow the order of the enumerators, because the cast below uses the value as
    // an index, and a new enumerator needs its name here too. The function stands in the namespace
    // of MissedAlarm, outside the unnamed one, so that the test library finds it by
    // argument-dependent lookup.
    const char* names[] = {"Nothing", "Ring", "Notice", "Hold", "FollowUp"};
    *out << names[static_cast<int>(a)];
}

namespace {

// "2026-03-29 01:59:59+01" (also "+02", "+00").
TickTime At(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, off = 0;
    // The last %d takes the sign along, so "+01" gives 1, and %d reads "08" as decimal. A text
    // that does not yield all seven numbers throws, so a mistyped row cannot pass as some other
    // time.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%d", &y, &mo, &d, &h, &mi, &s, &off) != 7)
        throw std::invalid_argument("time: " + text);
    // Seconds since the epoch as if the wall time were UTC; the offset comes off in the next line.
    const std::int64_t local = testing::DaysSinceEpoch(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    // Subtracting the offset turns wall time into an instant, and both are kept because the
    // decision needs both. 01:59:59+01 is 7199 - 3600 = 3599 seconds into the UTC day and
    // 03:00:00+02 is 10800 - 7200 = 3600, so the two are one second apart although the wall clock
    // jumps an hour.
    return {local - off * 3600, off * 3600};
}

std::optional<int> Minute(const char* hhmm) {
    // No value stands for alarm digits that are no time, which is different from 0, midnight.
    if (!*hhmm) return std::nullopt;
    // Expects two digits, a colon and two digits, and steps over index 2. "07:30" gives 0 * 600 +
    // 7 * 60 + 3 * 10 + 0 = 450 minutes after midnight.
    return (hhmm[0] - '0') * 600 + (hhmm[1] - '0') * 60 + (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
}

struct Row {
    const char* name;
    const char* previous;  // "" on the first tick
    const char* now;
    const char* alarm;  // "07:30", or "" for digits that are no time
    bool armed;
    // Goes together with rangAt: the table test reads rangAt only when this is filled.
    const char* rangMinute;  // "" when nothing rang
    const char* rangAt;      // the instant that minute began
    MissedAlarm action;
    // Compared only when filled, so rows that leave it empty say nothing about alarmEpoch.
    const char* begun;      // expected alarm-minute instant ("" for none)
    // The default lets most rows leave it out. It changes the answer when the clock slips back
    // inside the alarm minute: from 07:30:40 to 07:30:30 nothing happens while the alarm rings,
    // but in a held pass the same kind of step stays Hold.
    const char* held = "";  // the pass held at the previous tick, when one was
};

constexpr auto N = MissedAlarm::Nothing;
// The alarm minute was jumped over and began less than 15 minutes ago: 07:30 still rings at
// 07:44:59.
constexpr auto R = MissedAlarm::Ring;
// The same jump noticed too late to ring: for 07:30 this starts at 07:45:00, exactly 15 minutes
// after the minute began.
constexpr auto T = MissedAlarm::Notice;
// The alarm minute has come round again after it already rang, through a clock set back or the end
// of summer time, and must not ring twice.
constexpr auto H = MissedAlarm::Hold;
// The previous tick was inside the alarm minute and this one is neither in it nor in the minute
// after, so the follow-up minute's own check never gets its turn. It applies to a disarmed alarm
// as well.
constexpr auto F = MissedAlarm::FollowUp;

// Nothing often means that the ordinary checks handle the tick, not that the alarm stays silent: a
// jump that lands inside 07:30 rings without help from here. A skipped alarm minute such as 02:30
// on 29 March counts as begun at 03:00+02, the first instant after the gap. A repeat is held when
// it comes close to the last ring, as with the second 02:30 an hour later on 25 October; twelve
// hours before it, or a day after it, the alarm is a new one.
const std::vector<Row> kRows = {
    // ticks a second apart: the alarm checks do it all
    {"tick before the minute", "2026-12-14 07:29:58+00", "2026-12-14 07:29:59+00", "07:30", true,
     "", "", N, ""},
    {"tick into the minute", "2026-12-14 07:29:59+00", "2026-12-14 07:30:00+00", "07:30", true, "",
     "", N, ""},
    {"tick within the minute after it rang", "2026-12-14 07:30:00+00", "2026-12-14 07:30:01+00",
     "07:30", true, "07:30", "2026-12-14 07:30:00+00", N, ""},
    {"tick into the follow-up minute", "2026-12-14 07:30:59+00", "2026-12-14 07:31:00+00", "07:30",
     true, "", "", N, ""},
    {"first tick after start, past the minute", "", "2026-12-14 07:40:00+00", "07:30", true, "", "",
     N, ""},
    {"alarm digits that are no time", "2026-12-14 07:00:00+00", "2026-12-14 07:40:00+00", "", true,
     "", "", N, ""},

    // the wall clock went forward past the alarm minute (suspend, a clock set forward)
    {"woke 4 minutes after", "2026-12-14 07:20:00+00", "2026-12-14 07:34:10+00", "07:30", true, "",
     "", R, "2026-12-14 07:30:00+00"},
    {"skipped the minute, landed in the follow-up", "2026-12-14 07:29:59+00",
     "2026-12-14 07:31:00+00", "07:30", true, "", "", R, "2026-12-14 07:30:00+00"},
    {"woke 14:59 after its start", "2026-12-14 07:00:00+00", "2026-12-14 07:44:59+00", "07:30",
     true, "", "", R, "2026-12-14 07:30:00+00"},
    {"woke 15 minutes after its start", "2026-12-14 07:00:00+00", "2026-12-14 07:45:00+00", "07:30",
     true, "", "", T, "2026-12-14 07:30:00+00"},
    {"woke hours later", "2026-12-14 02:00:00+00", "2026-12-14 09:12:00+00", "07:30", true, "", "",
     T, "2026-12-14 07:30:00+00"},
    {"across midnight", "2026-12-14 23:50:00+00", "2026-12-15 00:05:00+00", "23:55", true, "", "",
     R, "2026-12-14 23:55:00+00"},
    {"two days later: the last alarm minute counts", "2026-12-14 06:00:00+00",
     "2026-12-16 08:00:00+00", "07:30", true, "", "", T, "2026-12-16 07:30:00+00"},
    {"disarmed", "2026-12-14 07:20:00+00", "2026-12-14 07:34:00+00", "07:30", false, "", "", N, ""},
    {"jump that ends before the minute", "2026-12-14 06:00:00+00", "2026-12-14 07:29:30+00",
     "07:30", true, "", "", N, ""},
    {"jump into the minute: the checks ring it", "2026-12-14 06:00:00+00", "2026-12-14 07:30:10+00",
     "07:30", true, "", "", N, ""},
    {"jump that starts in the follow-up minute", "2026-12-14 07:31:10+00", "2026-12-14 08:00:00+00",
     "07:30", true, "", "", N, ""},
    {"rang, set back, set forward again", "2026-12-14 07:10:00+00", "2026-12-14 07:40:00+00",
     "07:30", true, "07:30", "2026-12-14 07:30:00+00", N, ""},
    {"rang yesterday", "2026-12-14 07:20:00+00", "2026-12-14 07:34:00+00", "07:30", true, "07:30",
     "2026-12-13 07:30:00+00", R, "2026-12-14 07:30:00+00"},
    {"another alarm minute rang", "2026-12-14 07:20:00+00", "2026-12-14 07:34:00+00", "07:30", true,
     "07:00", "2026-12-14 07:00:00+00", R, "2026-12-14 07:30:00+00"},

    // the clock left a minute that had its tick without reaching the follow-up minute
    {"slept while ringing", "2026-12-14 07:30:20+00", "2026-12-14 09:00:00+00", "07:30", true, "",
     "", F, ""},
    {"slept while ringing, disarmed", "2026-12-14 07:30:20+00", "2026-12-14 09:00:00+00", "07:30",
     false, "", "", F, ""},
    {"set back out of the ringing minute", "2026-12-14 07:30:20+00", "2026-12-14 07:10:00+00",
     "07:30", true, "", "", F, ""},
    {"woke in the follow-up minute", "2026-12-14 07:30:20+00", "2026-12-14 07:31:30+00", "07:30",
     true, "", "", N, ""},

    // a clock set back across a minute that rang
    {"set back across the rung minute", "2026-12-14 07:45:00+00", "2026-12-14 07:20:00+00", "07:30",
     true, "07:30", "2026-12-14 07:30:00+00", N, ""},
    {"set back: entering the rung minute again", "2026-12-14 07:29:59+00", "2026-12-14 07:30:00+00",
     "07:30", true, "07:30", "2026-12-14 07:30:00+00", H, "2026-12-14 07:30:00+00"},
    {"set back: the clock lands in the rung minute", "2026-12-14 08:00:00+00",
     "2026-12-14 07:30:30+00", "07:30", true, "07:30", "2026-12-14 07:30:00+00", H,
     "2026-12-14 07:30:00+00"},
    {"set back a few seconds within the ringing minute", "2026-12-14 07:30:40+00",
     "2026-12-14 07:30:30+00", "07:30", true, "07:30", "2026-12-14 07:30:00+00", N, ""},
    {"set back 12 hours and more: rings again", "2026-12-14 19:29:59+00", "2026-12-14 19:30:00+00",
     "19:30", true, "19:30", "2026-12-15 07:30:00+00", N, ""},
    {"the next day", "2026-12-15 07:29:59+00", "2026-12-15 07:30:00+00", "07:30", true, "07:30",
     "2026-12-14 07:30:00+00", N, ""},

    // Paris, 29 March 2026: 02:00 to 02:59 do not exist
    {"spring forward: alarm in the skipped hour", "2026-03-29 01:59:59+01",
     "2026-03-29 03:00:00+02", "02:30", true, "", "", R, "2026-03-29 03:00:00+02"},
    {"spring forward: first skipped minute", "2026-03-29 01:59:59+01", "2026-03-29 03:00:00+02",
     "02:00", true, "", "", R, "2026-03-29 03:00:00+02"},
    {"spring forward: last skipped minute", "2026-03-29 01:59:59+01", "2026-03-29 03:00:00+02",
     "02:59", true, "", "", R, "2026-03-29 03:00:00+02"},
    {"spring forward: alarm 03:00 rings by itself", "2026-03-29 01:59:59+01",
     "2026-03-29 03:00:00+02", "03:00", true, "", "", N, ""},
    {"spring forward: alarm 01:59 ringing is stopped", "2026-03-29 01:59:59+01",
     "2026-03-29 03:00:00+02", "01:59", true, "", "", F, ""},
    {"spring forward: the next tick", "2026-03-29 03:00:00+02", "2026-03-29 03:00:01+02", "02:30",
     true, "02:30", "2026-03-29 03:00:00+02", N, ""},
    {"spring forward: disarmed", "2026-03-29 01:59:59+01", "2026-03-29 03:00:00+02", "02:30", false,
     "", "", N, ""},
    {"spring forward: slept through it", "2026-03-29 01:00:00+01", "2026-03-29 07:40:00+02",
     "07:30", true, "", "", R, "2026-03-29 07:30:00+02"},
    {"spring forward: woke across the change", "2026-03-29 01:55:00+01", "2026-03-29 03:05:00+02",
     "01:58", true, "", "", R, "2026-03-29 01:58:00+01"},

    // Paris, 25 October 2026: 02:00 to 02:59 come twice
    {"fall back: first pass rings by itself", "2026-10-25 02:29:59+02", "2026-10-25 02:30:00+02",
     "02:30", true, "", "", N, ""},
    {"fall back: the change itself", "2026-10-25 02:59:59+02", "2026-10-25 02:00:00+01", "02:30",
     true, "02:30", "2026-10-25 02:30:00+02", N, ""},
    {"fall back: the second pass is held", "2026-10-25 02:29:59+01", "2026-10-25 02:30:00+01",
     "02:30", true, "02:30", "2026-10-25 02:30:00+02", H, "2026-10-25 02:30:00+01"},
    {"fall back: within the held pass", "2026-10-25 02:30:00+01", "2026-10-25 02:30:01+01", "02:30",
     true, "02:30", "2026-10-25 02:30:00+02", H, "2026-10-25 02:30:00+01",
     "2026-10-25 02:30:00+01"},
    {"held pass over: the follow-up minute", "2026-10-25 02:30:59+01", "2026-10-25 02:31:00+01",
     "02:30", true, "02:30", "2026-10-25 02:30:00+02", N, "", "2026-10-25 02:30:00+01"},
    {"set back within the held pass", "2026-12-14 07:30:30+00", "2026-12-14 07:30:10+00", "07:30",
     true, "07:30", "2026-12-14 07:30:00+00", H, "2026-12-14 07:30:00+00",
     "2026-12-14 07:30:00+00"},
    {"fall back: alarm 02:59 ringing at the change is stopped", "2026-10-25 02:59:59+02",
     "2026-10-25 02:00:00+01", "02:59", true, "", "", F, ""},
    {"fall back: first pass slept through rings late", "2026-10-25 01:50:00+02",
     "2026-10-25 02:40:00+02", "02:30", true, "", "", R, "2026-10-25 02:30:00+02"},
    {"fall back: after a late first pass, the second is held", "2026-10-25 02:29:59+01",
     "2026-10-25 02:30:00+01", "02:30", true, "02:30", "2026-10-25 02:30:00+02", H,
     "2026-10-25 02:30:00+01"},
    {"fall back: slept across the change", "2026-10-25 02:20:00+02", "2026-10-25 02:40:00+01",
     "02:30", true, "", "", R, "2026-10-25 02:30:00+01"},
    {"fall back: the next day rings", "2026-10-26 02:29:59+01", "2026-10-26 02:30:00+01", "02:30",
     true, "02:30", "2026-10-25 02:30:00+01", N, ""},
};

TEST(MissedAlarmTest, Table) {
    for (const Row& r : kRows) {
        // Names the row in a failure; the expectations do not stop the loop, so one run shows all
        // the rows that fail.
        SCOPED_TRACE(r.name);
        MissedAlarmCase c;
        // Left without a value on the first tick after start, when there is nothing to measure a
        // jump from.
        if (*r.previous) c.previous = At(r.previous);
        c.now = At(r.now);
        c.alarm = Minute(r.alarm);
        c.armed = r.armed;
        // The dereference is valid because Minute gives a value for a text that is not empty. The
        // record pairs the minute of the day with the instant it began, which is how a ring of
        // yesterday's 07:30 is told from today's.
        if (*r.rangMinute) c.lastRing = RingRecord{*Minute(r.rangMinute), At(r.rangAt).epoch};
        if (*r.held) c.held = At(r.held).epoch;
        const MissedAlarmVerdict v = DecideMissedAlarm(c);
        EXPECT_EQ(v.action, r.action);
        if (*r.begun) {
            EXPECT_EQ(v.alarmEpoch, At(r.begun).epoch);
        }
    }
}

// A day of ticks a second apart, with the alarm at every minute in turn, never
// gives anything but Nothing: the late-ring logic leaves ordinary ticks alone.
TEST(MissedAlarmTest, OrdinaryTicksAreLeftAlone) {
    const TickTime start = At("2026-12-14 00:00:00+01");
    // Steps of 37 minutes take the alarm from 00:00 to 23:26, 39 alarm times spread over the day,
    // each with its own full day of 86400 ticks.
    for (int alarm = 0; alarm < 24 * 60; alarm += 37) {
        // Both start empty for each alarm, as they would just after start-up; a ring kept from the
        // alarm before would belong to another minute.
        std::optional<TickTime> previous;
        std::optional<RingRecord> ring;
        for (std::int64_t s = 0; s < 86400; s += 1) {
            // The offset stays the same all day, so wall time and instant advance together and no
            // tick is a jump.
            const TickTime now{start.epoch + s, start.utcOffset};
            const MissedAlarmVerdict v =
                DecideMissedAlarm({previous, now, alarm, true, ring, std::nullopt});
            // ASSERT ends the test at the first wrong tick, which keeps one mistake from being
            // reported thousands of times.
            ASSERT_EQ(v.action, MissedAlarm::Nothing) << "alarm minute " << alarm << " at " << s;
            // The day starts at local midnight, so s / 60 is the minute of the day: alarm 37
            // matches s from 2220 to 2279. The ring is noted once, after the decision, so the tick
            // that enters the minute is judged without it and the other 59 with it.
            if (s / 60 == alarm && !ring) ring = RingRecord{alarm, start.epoch + s};
            // Must come after the decision, which otherwise would compare the tick with itself.
            previous = now;
        }
    }
}

}  // namespace
}  // namespace dorvane
