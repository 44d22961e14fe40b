#include "platform/linux/system_clock.h"

#include <locale.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cwchar>
#include <string_view>

namespace dorvane {

namespace {

// UTF-8 of a text of Unicode code points (wchar_t is UTF-32 here).
std::string Utf8(std::wstring_view text) {
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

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
    // then UTF-8 as the program keeps every text.
    wchar_t text[256] = {};
    const size_t size =
        wcsftime_l(text, sizeof text / sizeof text[0], L"%A %-d %B %Y", &value, names);
    freelocale(names);
    return Utf8(std::wstring_view(text, size));
}

}  // namespace dorvane
