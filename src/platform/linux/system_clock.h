// The local wall clock and the long date of the user's language.
//
// Implements:
//  - now(): one CLOCK_REALTIME reading in the local time zone (moves with the wall clock,
//    also under faketime), with its seconds since the epoch and the zone's UTC offset
//    at that instant (so a daylight-saving change shows as a new offset);
//  - longDate(): "%A %-d %B %Y" in the LC_TIME language of the environment (LC_ALL,
//    LC_TIME, LANG), falling back to the C locale when that one is not installed; the
//    weekday is worked out from the date itself.
// Does not implement:
//  - the desktop's own regional settings apart from the locale variables;
//  - years before 1 or after 9999.
#pragma once

#include "ports/local_clock.h"

namespace dorvane {

class SystemClock final : public LocalClock {
  public:
    SystemClock() = default;

    LocalTime now() override;
    std::string longDate(const LocalTime& t) override;
};

}  // namespace dorvane
