// Every adapter of the Win32 desktop, and the ports the session hands to the form. Making
// them makes no window and opens no device: each window is made on first use, after the
// session's single-instance answer, so that a refused second start shows nothing.
#pragma once

#include <functional>
#include <optional>

#include "platform/win32/layered_window.h"
#include "platform/win32/main_window.h"
#include "platform/win32/mci_media_device.h"
#include "platform/win32/registry_settings_key.h"
#include "platform/win32/run_key_entry.h"
#include "platform/win32/second_timer.h"
#include "platform/win32/shell_open.h"
#include "platform/win32/taskbar_window.h"
#include "platform/win32/win32_balloon.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_event_loop.h"
#include "platform/win32/win32_popup_menu.h"
#include "platform/win32/win32_process.h"
#include "ports/ports.h"

namespace dorvane {

class TForm1;

struct Win32Adapters {
    Win32Adapters() = default;
    Win32Adapters(const Win32Adapters&) = delete;
    Win32Adapters& operator=(const Win32Adapters&) = delete;

    // The windows made and tied to each other, the views mirroring the form: the session's
    // attachViews.
    void attach(TForm1& form);
    // The views let go of the form: the session's detachViews.
    void detach() {
        mainView.detach();
        form_ = nullptr;
    }

    // Set by the program: the pictures read at another whole scale and handed to the form
    // (Session::UsePictureScale).
    std::function<void(int)> usePictureScale;
    // The clock drawn at the scale of a monitor of this DPI, its top-left corner at `place`
    // (device pixels; where it is when none): the scale set (screen_scale.h), both windows
    // sized anew, the pictures read at the new whole scale when it changed, the face
    // composed or reduced anew, and every control, font and picture of the main window
    // drawn again. During a drag the change waits for the drop, where the scale of the
    // monitor the clock was dropped on is taken. Nothing when the scale is the one in use.
    void scaleTo(int dpi, std::optional<Point> place);

    Win32EventLoop loop;
    RegistrySettingsKey settings;
    RunKeyEntry runKey;
    MciMediaDevice alarmDevice;
    MciMediaDevice clickDevice;
    TaskbarWindow taskbar;
    Win32LayeredWindow alphaForm{[this] { return taskbar.hwnd(); }};
    MainWindowView mainView{alphaForm};
    Win32MainWindow mainWindow{mainView};
    Win32Desktop desktop{taskbar};
    Win32Dialogs dialogs;
    Win32Clock clock;
    ShellOpen shell;
    Win32Balloon balloon{[this] { return mainView.hwnd(); }};
    Win32PopupMenu popupMenu;
    Win32Process process{[this] { loop.end(); }};
    Win32SecondTimer timer;
    Ports ports{settings,  runKey,     alarmDevice, clickDevice, shell,   desktop,  dialogs,
                alphaForm, mainWindow, clock,       process,     balloon, popupMenu};

  private:
    // WM_DPICHANGED of either window: the DPI and the place Windows suggests.
    void dpiChanged(int dpi, const RECT& suggested);
    // The form shown (at start, at a drop): the scale of the monitor it stands on.
    void followMonitor();

    TForm1* form_ = nullptr;
    bool scalePending_ = false;  // a change came during a drag
};

}  // namespace dorvane
