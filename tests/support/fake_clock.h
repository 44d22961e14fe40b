// Fake local clock: a time the test sets and moves on, in a zone of a fixed UTC
// offset the test may change, and the long date in English ("Monday 14 December 2026").
#pragma once

#include <string>

#include "ports/local_clock.h"

namespace dorvane::testing {

class FakeClock final : public LocalClock {
  public:
    FakeClock();

    int reads = 0;

    // Sets the local date and time; the weekday and the seconds since the epoch
    // follow from the date, the time and the zone's offset.
    void set(int year, int month, int day, int hour, int minute, int second = 0);
    // Sets the zone's offset from UTC (seconds), keeping the instant: the local time moves.
    void setUtcOffset(int seconds);
    // Sets the time of day from "hh:mm:ss" (or "hh:mm"), keeping the date.
    void at(const std::string& hhmmss);
    // Moves the clock on, with carry over minutes, hours, days, months and years.
    void advance(int seconds);
    const LocalTime& current() const { return t_; }

    LocalTime now() override {
        ++reads;
        return t_;
    }
    std::string longDate(const LocalTime& t) override;

  private:
    LocalTime t_;
    int offset_ = 0;
};

// 0 = Sunday .. 6 = Saturday.
int WeekdayOf(int year, int month, int day);
int DaysInMonth(int year, int month);
// Days from 1970-01-01 to that date (negative before it).
long DaysSinceEpoch(int year, int month, int day);

}  // namespace dorvane::testing
