// The LocalClock port on Windows.
//
// Implements: one reading of the local time (GetSystemTimePreciseAsFileTime,
// turned into local time by FileTimeToLocalFileTime's rules through
// SystemTimeToTzSpecificLocalTime), with the instant in seconds since 1970 and
// the offset from UTC; the long date "dddd d MMMM yyyy" in the user's locale
// (GetDateFormatEx, LOCALE_NAME_USER_DEFAULT).
// Not: calendars other than the Gregorian one.
#pragma once

#include "ports/local_clock.h"

namespace dorvane {

class Win32Clock final : public LocalClock {
  public:
    LocalTime now() override;
    std::string longDate(const LocalTime& t) override;
};

}  // namespace dorvane
