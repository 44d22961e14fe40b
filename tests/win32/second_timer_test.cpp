// The one-second timer keeps ticking inside the modal loops of Windows.
#include "platform/win32/second_timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32/clock_readings.h"

namespace dorvane {
namespace {

constexpr const wchar_t* kCaption = L"Dorvane timer test";

void CALLBACK CloseBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (HWND box = FindWindowW(nullptr, kCaption)) PostMessageW(box, WM_CLOSE, 0, 0);
}

// A message box stands for every modal loop of the clock (menus, the chooser, error
// boxes): while it is open, ticks still run, one at a time, and stop() ends them.
TEST(SecondTimer, TicksGoOnInsideAMessageBoxAndStop) {
    Win32SecondTimer timer;
    int ticks = 0;
    bool inside = false, overlapped = false;
    timer.start([&] {
        overlapped = overlapped || inside;
        inside = true;
        ++ticks;
        inside = false;
    });
    SetTimer(nullptr, 0, 2600, CloseBox);
    MessageBoxW(nullptr, L"The clock's ticks go on while this box is open.", kCaption, MB_OK);
    EXPECT_GE(ticks, 1) << "no tick inside the box's loop";
    EXPECT_FALSE(overlapped);

    timer.stop();
    const int stopped = ticks;
    const DWORD until = GetTickCount() + 1300;
    MSG msg;
    while (GetTickCount() < until) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
    EXPECT_EQ(ticks, stopped) << "a tick after stop()";
}

// Each tick starts at or after its due point, 5 ms past a wall-clock second, and ticks keep
// at least 900 ms apart, however the timer is armed.
TEST(SecondTimer, TicksStartPastTheWallClockSecond) {
    using win32_clock::kMs;
    using win32_clock::kSecond;
    Win32SecondTimer timer;
    std::vector<std::int64_t> real, mono;
    timer.start([&] {
        real.push_back(win32_clock::NowRealNs());
        mono.push_back(win32_clock::NowMonoNs());
    });
    const ULONGLONG until = GetTickCount64() + 6000;
    MSG msg;
    while (real.size() < 4 && GetTickCount64() < until) {
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    timer.stop();
    ASSERT_EQ(real.size(), 4u) << "fewer than four ticks in 6 s";
    for (std::size_t i = 0; i < real.size(); ++i) {
        const std::int64_t intoSecond = (real[i] % kSecond + kSecond) % kSecond;
        EXPECT_GE(intoSecond, 5 * kMs) << "tick " << i << " started before its due point";
        if (i > 0) {
            EXPECT_GE(mono[i] - mono[i - 1], 900 * kMs) << "ticks " << i - 1 << ", " << i;
        }
    }
}

}  // namespace
}  // namespace dorvane
