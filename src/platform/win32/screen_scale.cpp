/*
 * Finds a monitor's DPI, turns a DPI into a clock scale, and maps lengths by the one scale in use
 * for the whole program. The two halves meet only in the caller: a DPI from MonitorDpi or DpiAt
 * goes through ClockScaleForDpi and takes effect once SetClockScale stores it. Lengths mapped
 * earlier keep their old size, so they have to be mapped again after a change.
 */
#include "platform/win32/screen_scale.h"

namespace dorvane {
namespace {

ClockScale& Current() {
    static ClockScale scale;
    return scale;
}

// GetDpiForMonitor (Windows 8.1 and later), looked up once; null where shcore lacks it.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
GetDpiForMonitorFn DpiForMonitor() {
    // The library is never unloaded, so the kept pointer stays valid.
    static const GetDpiForMonitorFn fn = [] {
        HMODULE shcore = LoadLibraryW(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return fn;
}

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

ClockScale ClockScaleForDpi(int dpi) {
    // 144 DPI gives a ratio of 144 / 96 = 1.5.
    return ClockScaleFor(dpi > 0 ? static_cast<double>(dpi) / kBaseDpi : 1.0);
}

int MonitorDpi(HMONITOR monitor) {
    if (!monitor) monitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT x = 0, y = 0;
    if (GetDpiForMonitorFn fn = DpiForMonitor();
        fn && monitor && SUCCEEDED(fn(monitor, kEffectiveDpi, &x, &y)) && x > 0)
        return static_cast<int>(x);
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kBaseDpi;
}

int DpiAt(const Rect& place) {
    // An empty rectangle is widened to one pixel, so that its corner still selects a monitor.
    const RECT r{place.x, place.y, place.x + (place.w > 0 ? place.w : 1),
                 place.y + (place.h > 0 ? place.h : 1)};
    return MonitorDpi(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
}

void SetClockScale(ClockScale scale) {
    Current() = scale;
}

const ClockScale& CurrentClockScale() {
    return Current();
}

int ToDevice(int units) {
    return DeviceLength(units, Current().ratio);
}

Rect ToDevice(const Rect& units) {
    return {ToDevice(units.x), ToDevice(units.y), ToDevice(units.w), ToDevice(units.h)};
}

RECT ToDeviceRect(const Rect& units) {
    const Rect d = ToDevice(units);
    // The right and bottom edges add the mapped size to the mapped corner, so the width matches
    // ToDevice of the width wherever the control stands.
    return {d.x, d.y, d.x + d.w, d.y + d.h};
}

}  // namespace dorvane
