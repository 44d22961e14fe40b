// The Windows event loop: posted calls run in order, inside a modal loop too.
#include "platform/win32/win32_event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dorvane {
namespace {

constexpr const wchar_t* kCaption = L"Dorvane event loop test";

// Calls posted before the loop runs, and calls posted while a message box's own loop has the
// thread (as when the clock's error box is open), run in the order posted.
TEST(Win32EventLoop, PostedCallsRunInOrderInsideAMessageBox) {
    Win32EventLoop loop;
    std::vector<int> ran;
    // Closes the box once it is there; until then, comes again.
    std::function<void()> closeBox = [&] {
        if (HWND box = FindWindowW(nullptr, kCaption)) {
            ran.push_back(3);
            PostMessageW(box, WM_CLOSE, 0, 0);
        } else {
            loop.post(closeBox);
        }
    };
    loop.post([&] { ran.push_back(1); });
    loop.post([&] {
        ran.push_back(2);
        // Runs once the box's loop serves the thread.
        loop.post(closeBox);
        MessageBoxW(nullptr, L"Posted calls run while this box is open.", kCaption, MB_OK);
        ran.push_back(4);
    });
    MSG msg;
    const DWORD until = GetTickCount() + 5000;
    while (ran.size() < 4 && GetTickCount() < until) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace dorvane
