// The two clocks the Windows desktop times itself by, in nanoseconds: the wall clock (for
// the second boundaries the tick and the animations keep to) and a monotonic one (for
// waiting, unmoved by a change of the wall clock).
#pragma once

#include <windows.h>

#include <cstdint>

namespace dorvane::win32_clock {

inline constexpr std::int64_t kMs = 1'000'000;  // ns
inline constexpr std::int64_t kSecond = 1000 * kMs;

inline std::int64_t NowRealNs() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const std::int64_t ticks =
        (static_cast<std::int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 100 ns since 1601; the offset to 1970 does not matter to the schedule but keeps
    // the seconds on the wall clock's own boundaries.
    return (ticks - 116444736000000000LL) * 100;
}

inline std::int64_t NowMonoNs() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    const std::int64_t count = c.QuadPart;
    return count / frequency * kSecond + count % frequency * kSecond / frequency;
}

}  // namespace dorvane::win32_clock
