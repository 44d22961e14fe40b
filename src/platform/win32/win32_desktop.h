// The Desktop port on Windows.
//
// Implements: the primary screen (GetSystemMetrics SM_CXSCREEN, SM_CYSCREEN);
// its work area (SystemParametersInfo SPI_GETWORKAREA, cut further by the
// taskbar's rectangle on its edge as SHAppBarMessage(ABM_GETTASKBARPOS) tells
// it, when the taskbar lies on the primary screen); every monitor's rectangle
// (EnumDisplayMonitors) for the wholly-off-screen test; the cursor position
// (GetCursorPos) and the place of the latest press on the program's windows;
// the left button from the device (GetAsyncKeyState, the physical left button
// when the buttons are swapped); the application-wide cursor override
// (cursors.h); the taskbar button (taskbar_window.h); MessageBeep beeps
// (MB_OK, MB_ICONASTERISK, MB_ICONHAND, 0 for the plain one);
// PlaySound(SND_ASYNC | SND_FILENAME) for a wave file; the pending messages of
// the thread served by PeekMessage; Sleep; the ratio the clock is drawn at
// (screen_scale.h).
// Not: sounds other than wave files through playSoundAsync; word of a work area that
// changes (Windows' taskbar is there before any program starts, so the corner is only
// computed at start-up).
#pragma once

#include "platform/win32/taskbar_window.h"
#include "ports/desktop.h"

namespace dorvane {

class Win32Desktop final : public Desktop {
  public:
    explicit Win32Desktop(TaskbarWindow& taskbar) : taskbar_(taskbar) {}

    Rect primaryScreen() override;
    Rect primaryWorkArea() override;
    std::vector<Rect> screens() override;
    void setWorkAreaChangedHandler(std::function<void()> /*handler*/) override {}
    Point cursorPos() override;
    Point pressPos() override;
    bool leftButtonDown() override;
    void setAppCursor(CursorShape shape) override;
    void setTaskbarButtonVisible(bool visible) override;
    void beep(Beep kind) override;
    void playSoundAsync(const std::string& path) override;
    void processMessages() override;
    void sleepMs(int ms) override;
    // The scale in use (screen_scale.h): the monitor's DPI over 96, as ClockScaleFor takes it.
    double pixelRatio() override;

  private:
    TaskbarWindow& taskbar_;
};

}  // namespace dorvane
