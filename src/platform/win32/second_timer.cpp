#include "platform/win32/second_timer.h"

#include <mmsystem.h>

#include <algorithm>

#include "platform/win32/clock_readings.h"
#include "ports/tick_schedule.h"

namespace dorvane {
namespace {

constexpr UINT_PTR kTimerId = 1;
using win32_clock::kMs;
using win32_clock::kSecond;
using win32_clock::NowMonoNs;
using win32_clock::NowRealNs;
constexpr TickWindow kWindow{900 * kMs, 5 * kMs};
constexpr TickWindow kFirstWindow{0, 5 * kMs};
// Without the 1 ms timer period SetTimer may fire a whole period (15.6 ms) late: it is armed
// this much early and the rest slept. With it, SetTimer is armed for the due time itself.
constexpr std::int64_t kEarlyWake = 20 * kMs;

}  // namespace

Win32SecondTimer::Win32SecondTimer() {
    if (const wchar_t* path = _wgetenv(L"DORVANE_TICK_LOG"); path && *path)
        log_ = _wfopen(path, L"a");
}

Win32SecondTimer::~Win32SecondTimer() {
    stop();
    if (hwnd_) DestroyWindow(hwnd_);
    if (log_) std::fclose(log_);
}

void Win32SecondTimer::start(std::function<void()> onTick) {
    // The message-only window that receives the ticks, made at the first start.
    if (!hwnd_)
        hwnd_ = CreateHandledWindow(L"DorvaneSecondTimer", *this, 0, 0, 0, 0, 0, 0, HWND_MESSAGE);
    onTick_ = std::move(onTick);
    running_ = true;
    first_ = true;
    if (!fineTimer_) fineTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    lastStartMono_ = NowMonoNs();
    arm();
}

void Win32SecondTimer::stop() {
    running_ = false;
    if (hwnd_) KillTimer(hwnd_, kTimerId);
    if (fineTimer_) timeEndPeriod(1);
    fineTimer_ = false;
}

void Win32SecondTimer::arm() {
    if (!running_) return;
    const std::int64_t nowReal = NowRealNs();
    const std::int64_t nowMono = NowMonoNs();
    dueMono_ =
        NextTickDue(nowReal, nowMono, lastStartMono_, kSecond, first_ ? kFirstWindow : kWindow);
    const std::int64_t wait =
        std::max<std::int64_t>(0, dueMono_ - nowMono - (fineTimer_ ? 0 : kEarlyWake));
    // Rounded up, so that a fine timer does not fire before the due time.
    SetTimer(hwnd_, kTimerId,
             static_cast<UINT>(std::max<std::int64_t>(USER_TIMER_MINIMUM, (wait + kMs - 1) / kMs)),
             nullptr);
}

void Win32SecondTimer::tick() {
    if (!running_) return;
    KillTimer(hwnd_, kTimerId);
    const std::int64_t left = dueMono_ - NowMonoNs();
    if (left > 0) Sleep(static_cast<DWORD>((left + kMs - 1) / kMs));
    lastStartMono_ = NowMonoNs();
    first_ = false;
    if (log_) {
        std::fprintf(log_, "%lld\n", static_cast<long long>(NowRealNs() / kMs));
        std::fflush(log_);
    }
    arm();
    if (onTick_) onTick_();
}

LRESULT Win32SecondTimer::handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kTimerId) {
        tick();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace dorvane
