/*
 * Reads the system time and breaks it down into local calendar fields, seconds since 1970 and the
 * offset from UTC. All of them come from a single reading, so they cannot disagree across a second
 * or a change of day. The long date is formatted from such a set of fields in the user's locale.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

#include "platform/win32/text_encoding.h"

namespace dorvane {
namespace {

std::int64_t FileTimeTicks(const FILETIME& ft) {
    return (static_cast<std::int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kEpochTicks = 116444736000000000LL;  // 1970-01-01 in FILETIME ticks

}  // namespace

LocalTime Win32Clock::now() {
    FILETIME utcFt;
    GetSystemTimePreciseAsFileTime(&utcFt);
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&utcFt, &utc);
    // If the conversion fails, UTC serves as local time and the offset below comes out as 0.
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
    FILETIME localFt;
    SystemTimeToFileTime(&local, &localFt);

    LocalTime t;
    t.year = local.wYear;
    t.month = local.wMonth;
    t.day = local.wDay;
    t.weekday = local.wDayOfWeek;
    t.hour = local.wHour;
    t.minute = local.wMinute;
    t.second = local.wSecond;
    t.millisecond = local.wMilliseconds;
    t.epochSeconds = (FileTimeTicks(utcFt) - kEpochTicks) / kTicksPerSecond;
    // Both readings rounded to the millisecond by SYSTEMTIME: the offset in whole seconds.
    const std::int64_t offsetTicks =
        FileTimeTicks(localFt) - (FileTimeTicks(utcFt) / 10000 * 10000);
    // Half a second is added away from zero because the division truncates: five hours behind UTC
    // is -180,000,000,000 ticks and gives -18000.
    t.utcOffsetSeconds = static_cast<int>(
        (offsetTicks + (offsetTicks >= 0 ? 5'000'000 : -5'000'000)) / kTicksPerSecond);
    return t;
}

std::string Win32Clock::longDate(const LocalTime& t) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wDayOfWeek = static_cast<WORD>(t.weekday);
    wchar_t text[128] = {};
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &st, L"dddd d MMMM yyyy", text, 128,
                        nullptr) <= 0)
        return {};
    return WideToUtf8(text);
}

}  // namespace dorvane
