// The scale the clock is drawn at on Windows: the program is aware of each monitor's
// DPI (PerMonitorV2 in its manifest), so Windows stretches nothing and every window,
// control, font and picture is drawn at the scale of the monitor the clock stands on.
//
// Implements: the DPI of a monitor (GetDpiForMonitor of shcore.dll, loaded when present;
// else the screen's LOGPIXELSX, the one DPI of a system before Windows 8.1); the clock's
// scale for a DPI (ratio DPI / 96, ClockScaleFor); the scale in use, set at start and
// changed when the clock moves to a monitor of another DPI (WM_DPICHANGED); the one
// mapping of the core's 1 x units to device pixels (ToDevice: the windows' sizes, the
// controls' rectangles, the fonts' pixel heights, the hit areas). Places on the screen
// (the windows' corners, the pointer, the monitors, the stored Haut/Gauche) are device
// pixels throughout and never mapped.
// Not: a scale per window (both of the clock's windows always share one).
#pragma once

#include <windows.h>

#include "face/face_scale.h"
#include "ports/geometry.h"

namespace dorvane {

// The DPI of one device pixel per pixel on Windows.
inline constexpr int kBaseDpi = 96;

// The clock's scale on a monitor of this DPI (a DPI of 0 or less counts as 96).
ClockScale ClockScaleForDpi(int dpi);

// The DPI of a monitor; of the primary one when null.
int MonitorDpi(HMONITOR monitor);
// The DPI of the monitor that shows most of a rectangle of the screen (the nearest when
// none does).
int DpiAt(const Rect& place);

// The scale in use (1 x until set).
void SetClockScale(ClockScale scale);
const ClockScale& CurrentClockScale();

// A length in the clock's 1 x units as device pixels at the scale in use (DeviceLength).
int ToDevice(int units);
// A rectangle within a window (a control's) in device pixels.
Rect ToDevice(const Rect& units);
RECT ToDeviceRect(const Rect& units);

}  // namespace dorvane
