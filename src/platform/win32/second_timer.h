// The SecondTimer port on Windows.
//
// Implements: ticks on the UI thread as WM_TIMER of a message-only window, so
// they never run beside another handler and go on inside the modal loops of
// menus, message boxes, the file dialog and the drag; one SetTimer armed anew
// as each tick starts, so a box the tick leaves open holds no later tick back.
// Each tick is due 5 ms past the wall-clock second (GetSystemTimePreciseAsFileTime)
// after the one the previous tick started in, never sooner than 900 ms after the
// previous tick (QueryPerformanceCounter), by the core's tick schedule; the
// first falls 5 ms past the next second. The system's timer period is 1 ms while the
// timer runs, and SetTimer is armed for the due time itself (rounded up to the ms), so a
// tick costs one wake-up; where the period cannot be set, SetTimer is armed 20 ms early
// and the rest is slept. A WM_TIMER that still comes early sleeps the rest.
// With DORVANE_TICK_LOG=<file> every tick appends its wall-clock time in
// milliseconds to that file (for measuring; off by default).
// Not: a thread of its own (none is needed).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/win32/window_class.h"
#include "ports/timer.h"

namespace dorvane {

class Win32SecondTimer final : public SecondTimer, private WindowHandler {
  public:
    Win32SecondTimer();
    ~Win32SecondTimer() override;

    void start(std::function<void()> onTick) override;
    void stop() override;

  private:
    LRESULT handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
    void tick();
    void arm();

    HWND hwnd_ = nullptr;
    std::function<void()> onTick_;
    std::int64_t lastStartMono_ = 0;  // ns
    std::int64_t dueMono_ = 0;        // ns
    bool running_ = false;
    bool first_ = false;
    bool fineTimer_ = false;
    std::FILE* log_ = nullptr;
};

}  // namespace dorvane
