// dorvane.exe: the Win32 desktop's adapters, handed over to the session (app/session.h),
// which runs the clock's life from the single-instance marker to the end.
#include <windows.h>

#include "app/session.h"
#include "app/tform1.h"
#include "platform/win32/win32_adapters.h"

using namespace dorvane;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Win32Adapters win;
    Session session(win.ports, win.loop, win.timer, win.process.dataFolder());
    session.attachViews = [&win](TForm1& form) { win.attach(form); };
    session.detachViews = [&win] { win.detach(); };
    // The ends that come through the main window: the Windows session's.
    win.mainView.onQueryEndSession = [&session] { session.QueryEndSession(); };
    win.mainView.onEndSession = [&session](bool ending) { session.EndSession(ending); };
    // The taskbar button's Close ends like a close of the clock's windows.
    win.taskbar.setCloseHandler([&session] { session.End(); });
    return session.Run();
}
