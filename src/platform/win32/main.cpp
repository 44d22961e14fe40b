// dorvane.exe: the Win32 desktop's adapters, handed over to the session (app/session.h),
// which runs the clock's life from the single-instance marker to the end.
#include <windows.h>

#include "app/session.h"
#include "app/tform1.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/win32_adapters.h"

using namespace dorvane;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The primary monitor's scale, where the windows are made; from its first showing the
    // clock takes the scale of the monitor it stands on, and follows it when it is moved to a
    // monitor of another scale (WM_DPICHANGED).
    const ClockScale scale = ClockScaleForDpi(MonitorDpi(nullptr));
    SetClockScale(scale);
    Win32Adapters win;
    Session session(win.ports, win.loop, win.timer, win.process.dataFolder());
    session.pictureScale = scale.pictures;
    win.usePictureScale = [&session](int pictures) { session.UsePictureScale(pictures); };
    session.attachViews = [&win](TForm1& form) { win.attach(form); };
    session.detachViews = [&win] { win.detach(); };
    // The ends that come through the main window: the Windows session's.
    win.mainView.onQueryEndSession = [&session] { session.QueryEndSession(); };
    win.mainView.onEndSession = [&session](bool ending) { session.EndSession(ending); };
    // The taskbar button's Close ends like a close of the clock's windows.
    win.taskbar.setCloseHandler([&session] { session.End(); });
    return session.Run();
}
