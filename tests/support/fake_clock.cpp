/*
 * Keeps a broken-down local time whose fields are rebuilt together in set(). The constructor,
 * at(), advance() and setUtcOffset() all end there, so the weekday and epoch seconds stay in step
 * with the date. The calendar helpers are pure arithmetic and use no system clock or zone data.
 */
#include "support/fake_clock.h"

#include <array>
#include <stdexcept>

namespace dorvane::testing {

namespace {
constexpr std::array<const char*, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
}  // namespace

int WeekdayOf(int year, int month, int day) {
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    // January and February count with the year before, which puts the leap day last. For 14
    // December 2026 the sum is 2026 + 506 - 20 + 5 + 4 + 14 = 2535, and 2535 % 7 = 1, Monday.
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

long DaysSinceEpoch(int year, int month, int day) {
    // Days from civil, proleptic Gregorian calendar.
    const int y = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, so a negative year is shifted by 399 to round down to its
    // era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of a year that starts on 1 March: 14 December gives 275 + 13 = 288.
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

FakeClock::FakeClock() {
    set(2026, 12, 14, 12, 0, 0);
}

void FakeClock::set(int year, int month, int day, int hour, int minute, int second) {
    t_ = LocalTime{year, month, day, WeekdayOf(year, month, day), hour, minute, second, 0};
    t_.epochSeconds =
        DaysSinceEpoch(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset_;
    t_.utcOffsetSeconds = offset_;
}

void FakeClock::setUtcOffset(int seconds) {
    const int moved = seconds - offset_;
    offset_ = seconds;
    set(t_.year, t_.month, t_.day, t_.hour, t_.minute, t_.second);
    // set() has just kept the local time under the new offset, shifting the instant by -moved;
    // this restores it. From offset 0 to 3600, 12:00 becomes 13:00.
    advance(moved);
}

void FakeClock::at(const std::string& hhmmss) {
    if (hhmmss.size() != 5 && hhmmss.size() != 8) throw std::invalid_argument("time: " + hhmmss);
    int h = std::stoi(hhmmss.substr(0, 2));
    int m = std::stoi(hhmmss.substr(3, 2));
    int s = hhmmss.size() == 8 ? std::stoi(hhmmss.substr(6, 2)) : 0;
    set(t_.year, t_.month, t_.day, h, m, s);
}

void FakeClock::advance(int seconds) {
    long total = ((static_cast<long>(t_.hour) * 60 + t_.minute) * 60 + t_.second) + seconds;
    int days = 0;
    // Brings total into 0..86399 and counts the days crossed: 23:59:59 plus 2 seconds leaves 1 and
    // one day.
    while (total >= 86400) {
        total -= 86400;
        ++days;
    }
    while (total < 0) {
        total += 86400;
        --days;
    }
    int y = t_.year, mo = t_.month, d = t_.day;
    for (; days > 0; --days) {
        if (++d > DaysInMonth(y, mo)) {
            d = 1;
            if (++mo > 12) {
                mo = 1;
                ++y;
            }
        }
    }
    for (; days < 0; ++days) {
        if (--d < 1) {
            if (--mo < 1) {
                mo = 12;
                --y;
            }
            // Read after the month has stepped back, so 1 March 2028 goes to 29 February.
            d = DaysInMonth(y, mo);
        }
    }
    set(y, mo, d, static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
        static_cast<int>(total % 60));
}

std::string FakeClock::longDate(const LocalTime& t) {
    return std::string(kWeekdays[WeekdayOf(t.year, t.month, t.day)]) + " " + std::to_string(t.day) +
           " " + kMonths[t.month - 1] + " " + std::to_string(t.year);
}

}  // namespace dorvane::testing
