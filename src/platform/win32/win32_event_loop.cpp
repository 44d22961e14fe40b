/*
 * Runs the thread's messages and, among them, calls queued by post(). Each post() adds a call to
 * calls_ and sends one kRunPosted message to a hidden window, whose handle() takes one call off
 * the front. end() sets ended_ for good, so a later run() returns at once.
 */
#include "platform/win32/win32_event_loop.h"

#include <thread>

namespace dorvane {
namespace {

// The private message that runs the oldest posted call.
constexpr UINT kRunPosted = WM_APP + 7;
constexpr DWORD kEndDeadlineMs = 1500;

}  // namespace

// The window goes while calls_ and this object still exist, since handle() receives its last
// messages.
Win32EventLoop::~Win32EventLoop() {
    if (hwnd_) DestroyWindow(hwnd_);
}

HWND Win32EventLoop::window() {
    if (!hwnd_)
        hwnd_ = CreateHandledWindow(L"DorvaneEventLoop", *this, 0, 0, 0, 0, 0, 0, HWND_MESSAGE);
    return hwnd_;
}

void Win32EventLoop::run() {
    window();
    if (ended_) return;
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Win32EventLoop::end() {
    if (ended_) return;
    ended_ = true;
    PostQuitMessage(0);
    // Whatever box or call still holds the thread, the process ends.
    std::thread([] {
        Sleep(kEndDeadlineMs);
        ExitProcess(0);
    }).detach();
}

void Win32EventLoop::post(std::function<void()> call) {
    calls_.push_back(std::move(call));
    PostMessageW(window(), kRunPosted, 0, 0);
}

LRESULT Win32EventLoop::handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kRunPosted) {
        if (calls_.empty()) return 0;
        // The call leaves the queue before it runs, because it may post again or open a modal loop
        // that runs the next one.
        std::function<void()> call = std::move(calls_.front());
        calls_.pop_front();
        if (call) call();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace dorvane
