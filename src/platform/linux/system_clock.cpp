#include "platform/linux/system_clock.h"

#include <glib.h>
#include <locale.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cwchar>

namespace dorvane {

LocalTime SystemClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    const time_t seconds = ts.tv_sec;
    localtime_r(&seconds, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.weekday = local.tm_wday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    t.epochSeconds = static_cast<std::int64_t>(ts.tv_sec);
    t.utcOffsetSeconds = static_cast<int>(local.tm_gmtoff);
    return t;
}

std::string SystemClock::longDate(const LocalTime& t) {
    using namespace std::chrono;
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}};
    tm value{};
    value.tm_year = t.year - 1900;
    value.tm_mon = t.month - 1;
    value.tm_mday = t.day;
    value.tm_wday = date.ok() ? static_cast<int>(weekday{sys_days{date}}.c_encoding()) : t.weekday;

    locale_t names = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (names == static_cast<locale_t>(0))
        names = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (names == static_cast<locale_t>(0)) return {};
    // Wide characters, whatever the locale's own encoding (ISO-8859-1 names included),
    // then UTF-8 as the program keeps every text. (g_date_time_format would take the names
    // from the process's locale, not from the environment at this call.)
    static_assert(sizeof(wchar_t) == sizeof(gunichar), "wchar_t holds UTF-32 code points");
    wchar_t text[256] = {};
    const size_t size =
        wcsftime_l(text, sizeof text / sizeof text[0], L"%A %-d %B %Y", &value, names);
    freelocale(names);
    gchar* utf8 = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(text), static_cast<glong>(size),
                                 nullptr, nullptr, nullptr);
    std::string result = utf8 != nullptr ? utf8 : "";
    g_free(utf8);
    return result;
}

}  // namespace dorvane
