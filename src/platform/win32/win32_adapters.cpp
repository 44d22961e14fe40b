#include "platform/win32/win32_adapters.h"

#include <commctrl.h>

namespace dorvane {

void Win32Adapters::attach(TForm1& form) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND main = mainView.hwnd();
    dialogs.setOwners(main, alphaForm.hwnd());
    popupMenu.setOwner(main);
    shell.setOwner(main);
    taskbar.setMainWindow(main);
    // The button is there from the moment the clock shows; start-up may remove it.
    taskbar.setButtonVisible(true);
    mainView.attach(form);
}

}  // namespace dorvane
