/*
 * Keeps one zero-size window that stands for the program on the taskbar and turns what the user
 * does with its button into actions on other windows. The window is made lazily, so even hiding
 * the button creates it.
 */
#include "platform/win32/taskbar_window.h"

#include "app/tform1.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {

TaskbarWindow::TaskbarWindow() = default;

HWND TaskbarWindow::hwnd() {
    if (hwnd_) return hwnd_;
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    hwnd_ = CreateHandledWindow(L"DorvaneTaskbar", *this, WS_EX_APPWINDOW,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                                nullptr, Widen(kAppTitle).c_str());
    return hwnd_;
}

TaskbarWindow::~TaskbarWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void TaskbarWindow::setButtonVisible(bool visible) {
    ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
}

LRESULT TaskbarWindow::handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ACTIVATE:
            // Activation is passed on only to a visible main window; otherwise default handling
            // goes on.
            if (LOWORD(wp) != WA_INACTIVE && main_ && IsWindowVisible(main_)) {
                SetForegroundWindow(main_);
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of wParam itself, so they are masked off before
            // comparing.
            if ((wp & 0xFFF0) == SC_MINIMIZE || (wp & 0xFFF0) == SC_MAXIMIZE) return 0;
            break;
        case WM_CLOSE:
            if (onClose_) onClose_();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace dorvane
