// Port: the local wall clock and the user's date format.
#pragma once

#include <cstdint>
#include <string>

namespace dorvane {

struct LocalTime {
    int year = 2000;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 6;  // 0 = Sunday .. 6 = Saturday
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..59
    int millisecond = 0;
    std::int64_t epochSeconds = 946684800;  // the same instant in seconds since 1970-01-01 UTC
    int utcOffsetSeconds = 0;               // local time minus UTC at that instant
};

class LocalClock {
  public:
    virtual ~LocalClock() = default;
    LocalClock() = default;
    LocalClock(const LocalClock&) = delete;
    LocalClock& operator=(const LocalClock&) = delete;

    // One reading of the local time.
    virtual LocalTime now() = 0;
    // The date as "dddd d mmmm yyyy": full weekday, day without leading zero, full month,
    // four-digit year, in the language of the user's regional settings.
    virtual std::string longDate(const LocalTime& t) = 0;
};

}  // namespace dorvane
