// The one-second timer keeps ticking inside the modal loops of Windows.
#include "platform/win32/second_timer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dorvane
