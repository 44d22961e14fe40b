/*
 * Turns four digit strings into one minute count and back, so that stepping to the next minute is
 * plain arithmetic and an alarm that is not a time matches nothing.
 */
#include "alarm/alarm_minutes.h"

namespace dorvane {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The value of a one-character decimal digit, or -1.
int DigitValue(const std::string& s) {
    if (s.size() != 1 || s[0] < '0' || s[0] > '9') return -1;
    return s[0] - '0';
}

}  // namespace

std::optional<int> MinuteOfDay(const ClockDigits& digits) {
    int v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = DigitValue(digits[i]);
        if (v[i] < 0) return std::nullopt;
    }
    const int hour = 10 * v[0] + v[1];
    const int minute = 10 * v[2] + v[3];
    // Single digits can be valid and still form no time, as in 24:00 or 12:60.
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

ClockDigits DigitsOfMinute(int minuteOfDay) {
    // The remainder of a negative number is negative in C++, hence the second modulo: -1 becomes
    // 1439, which is 23:59.
    const int m = ((minuteOfDay % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    const int hour = m / 60;
    const int minute = m % 60;
    auto digit = [](int d) { return std::string(1, static_cast<char>('0' + d)); };
    return {digit(hour / 10), digit(hour % 10), digit(minute / 10), digit(minute % 10)};
}

std::optional<ClockDigits> FollowUpMinute(const ClockDigits& alarm) {
    const auto m = MinuteOfDay(alarm);
    if (!m) return std::nullopt;
    return DigitsOfMinute((*m + 1) % kMinutesPerDay);
}

bool IsAlarmMinute(const ClockDigits& time, const ClockDigits& alarm) {
    // Without this check, equal digits that form no time, such as four empty strings, would match.
    if (!MinuteOfDay(alarm)) return false;
    return time[0] == alarm[0] && time[1] == alarm[1] && time[2] == alarm[2] && time[3] == alarm[3];
}

bool IsFollowUpMinute(const ClockDigits& time, const ClockDigits& alarm) {
    const auto next = FollowUpMinute(alarm);
    return next && time == *next;
}

}  // namespace dorvane
