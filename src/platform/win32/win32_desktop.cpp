/*
 * Answers the clock's questions about screens, pointer and sounds with direct Win32 calls, each
 * made afresh, so no answer is cached here. Screen geometry goes through ToRect, which turns
 * Windows' edge pairs into corner and size; the work area builds on the primary screen and falls
 * back to it. Cursor shapes, the latest press, tones and the scale come from helper modules, and
 * the taskbar button from the TaskbarWindow held by reference, which must outlive this object.
 */
#include "platform/win32/win32_desktop.h"

#include <windows.h>
// (after windows.h)
#include <mmsystem.h>
#include <shellapi.h>

#include "app/work_area.h"
#include "platform/win32/cursors.h"
#include "platform/win32/press_watch.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/short_path.h"
#include "platform/win32/text_encoding.h"
#include "platform/win32/tone_sound.h"
#include "ports/beep_tone.h"

namespace dorvane {
namespace {

// A RECT holds edges, a Rect a corner and a size: edges 0, 1040, 1920, 1080 become x 0, y 1040, w
// 1920, h 40.
Rect ToRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The data argument is the address of the vector in screens(). Returning FALSE would stop the
// enumeration after the first monitor.
BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    reinterpret_cast<std::vector<Rect>*>(data)->push_back(ToRect(*rect));
    return TRUE;
}

}  // namespace

Rect Win32Desktop::primaryScreen() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Intersecting can only shrink the system's work area, so a strip the system already left out
// stays out.
Rect Win32Desktop::primaryWorkArea() {
    const Rect screen = primaryScreen();
    RECT work{};
    Rect area = SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) ? ToRect(work) : screen;
    APPBARDATA bar{};
    bar.cbSize = sizeof(bar);
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) {
        // ABE_BOTTOM has no case of its own: it takes the default and keeps this value.
        ScreenEdge edge = ScreenEdge::Bottom;
        switch (bar.uEdge) {
            case ABE_LEFT:
                edge = ScreenEdge::Left;
                break;
            case ABE_TOP:
                edge = ScreenEdge::Top;
                break;
            case ABE_RIGHT:
                edge = ScreenEdge::Right;
                break;
            default:
                break;
        }
        const Rect cut = WorkAreaOf(screen, {{edge, ToRect(bar.rc)}});
        // An empty cut would wipe out the whole area, so it is passed over.
        if (!cut.empty()) area = area.intersected(cut);
    }
    return area.empty() ? screen : area;
}

std::vector<Rect> Win32Desktop::screens() {
    std::vector<Rect> rects;
    // The callback runs before this call returns, so the pointer to the local vector stays valid.
    // Monitors left of or above the primary one have negative coordinates.
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

Point Win32Desktop::cursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

Point Win32Desktop::pressPos() {
    const auto last = LastPress();
    return last ? *last : cursorPos();
}

bool Win32Desktop::leftButtonDown() {
    // GetAsyncKeyState reads the physical buttons and knows nothing of swapping, so with swapped
    // buttons the user's main button is VK_RBUTTON.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    // The high bit means down now; the other bits must not count as held.
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

void Win32Desktop::setAppCursor(CursorShape shape) {
    SetAppCursorOverride(shape);
}

void Win32Desktop::setTaskbarButtonVisible(bool visible) {
    taskbar_.setButtonVisible(visible);
}

void Win32Desktop::beep(Beep kind) {
    switch (kind) {
        case Beep::Asterisk:
            MessageBeep(MB_ICONASTERISK);
            break;
        case Beep::Hand:
            MessageBeep(MB_ICONHAND);
            break;
        case Beep::Plain:
            MessageBeep(0);
            break;
        case Beep::Default:
            MessageBeep(MB_OK);
            break;
        case Beep::Alarm: {
            // A tone of the program's own: heard with the system's sounds off as well.
            const BeepTone tone = ToneOf(kind);
            if (!PlayTone(tone.hz, tone.ms)) MessageBeep(0);
            break;
        }
    }
}

void Win32Desktop::playSoundAsync(const std::string& path) {
    // SND_NODEFAULT keeps Windows from playing its default sound when the file is not found.
    PlaySoundW(PathForAnsiReaders(Widen(path)).c_str(), nullptr,
               SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

void Win32Desktop::processMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The loop that called us ends; the main loop still has to see the quit.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Staying in the loop would take the reposted quit out again, without end.
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

double Win32Desktop::pixelRatio() {
    return CurrentClockScale().ratio;
}

void Win32Desktop::sleepMs(int ms) {
    // Unsigned, -1 would become 4294967295, which Sleep takes as INFINITE.
    Sleep(static_cast<DWORD>(ms < 0 ? 0 : ms));
}

}  // namespace dorvane
