// dorvane.exe: one clock per logon session, the Win32 desktop around the
// form, and a save on every orderly end (the close picture, a close of one of
// its windows, the end of the Windows session).
#include <windows.h>
// (after windows.h)
#include <commctrl.h>

#include <exception>

#include "app/tform1.h"
#include "app/ui_assets.h"
#include "face/face_assets.h"
#include "platform/win32/layered_window.h"
#include "platform/win32/main_window.h"
#include "platform/win32/pending_adapters.h"
#include "platform/win32/second_timer.h"
#include "platform/win32/taskbar_window.h"
#include "platform/win32/win32_balloon.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_popup_menu.h"

namespace {

using namespace dorvane;

// Runs the form's save-and-quit once for whichever orderly end comes first.
class OrderlyEnd {
  public:
    template <typename Handler>
    void run(Handler handler) {
        if (ending_) return;
        ending_ = true;
        try {
            handler();
        } catch (const std::exception&) {
            // The form shows its own errors; the program ends all the same.
        }
        PostQuitMessage(0);
    }

  private:
    bool ending_ = false;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Win32Process process;
    // One clock per session: a second start ends at once, showing nothing. Only an
    // existing marker refuses the start; where none can be made the clock runs.
    if (process.acquireInstanceMarker("DORVANE") == InstanceMarker::AlreadyExists) return 0;

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    const std::string assets = process.dataFolder();
    UiAssets ui = LoadUiAssets(assets);

    RegistrySettingsKey settings;
    RunKeyEntry runKey;
    MciMediaDevice alarmDevice;
    MciMediaDevice clickDevice;
    TaskbarWindow taskbar;
    Win32LayeredWindow alphaForm(taskbar.hwnd());
    MainWindowView mainView(alphaForm);
    Win32MainWindow mainWindow(mainView);
    Win32Desktop desktop(taskbar);
    Win32Dialogs dialogs;
    dialogs.setOwners(mainView.hwnd(), alphaForm.hwnd());
    Win32Clock clock;
    ShellOpen shell(mainView.hwnd());
    Win32Balloon balloon(mainView.hwnd());
    Win32PopupMenu popupMenu;
    popupMenu.setOwner(mainView.hwnd());
    taskbar.setMainWindow(mainView.hwnd());
    Ports ports{settings,  runKey,     alarmDevice, clickDevice, shell,   desktop,  dialogs,
                alphaForm, mainWindow, clock,       process,     balloon, popupMenu};

    TForm1 form(ports, LoadFaceAssets(assets), std::move(ui));
    mainView.attach(form);

    OrderlyEnd orderlyEnd;
    auto saveAndQuit = [&] { orderlyEnd.run([&] { form.SaveAndQuit(); }); };
    alphaForm.setCloseHandler(saveAndQuit);
    mainView.onClose = saveAndQuit;
    taskbar.setCloseHandler(saveAndQuit);
    mainView.onQueryEndSession = [&] { orderlyEnd.run([&] { form.QueryEndSession(); }); };
    mainView.onEndSession = [&](bool ending) {
        if (ending) orderlyEnd.run([&] { form.EndSession(true); });
    };

    // The button is there from the moment the clock shows; start-up may remove it.
    taskbar.setButtonVisible(true);
    form.FormCreate();
    // The loop shows the main window above AlphaForm.
    form.Form.setVisible(true);

    Win32SecondTimer timer;
    timer.start([&form] {
        try {
            form.JvTimer1Timer();
        } catch (const std::exception&) {
            // A tick contains its own errors; the next one starts as usual.
        }
    });

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    timer.stop();
    form.FormDestroy();
    mainView.detach();
    return 0;
}
