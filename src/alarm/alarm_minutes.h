// Which minute is the alarm minute and which is its follow-up minute, as pure
// functions of four one-character digits (hour tens, hour units, minute tens,
// minute units). Digits that do not form a time from 00:00 to 23:59 never
// match any minute and never fail.
#pragma once

#include <optional>

#include "face/clock_digits.h"

namespace dorvane {

// Minutes after midnight (0..1439), or nothing when the digits are not a time.
std::optional<int> MinuteOfDay(const ClockDigits& digits);

// The four digits of a minute of the day; taken modulo one day.
ClockDigits DigitsOfMinute(int minuteOfDay);

// The minute after the alarm time, with carry over hours and midnight:
// ((h * 60 + m + 1) mod 1440). Nothing when the alarm digits are not a time.
std::optional<ClockDigits> FollowUpMinute(const ClockDigits& alarm);

// The current time is the alarm minute: all four digits equal.
bool IsAlarmMinute(const ClockDigits& time, const ClockDigits& alarm);

// The current time is the minute after the alarm minute.
bool IsFollowUpMinute(const ClockDigits& time, const ClockDigits& alarm);

}  // namespace dorvane
