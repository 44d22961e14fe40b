// The program's window classes: each registered once, each window's adapter
// object kept in the window's user data and handed every message.
//
// Implements: registration on first use (arrow cursor, the program's icon
// "MAINICON", no background brush), creation with the handler attached from
// WM_NCCREATE on, the handler detached at WM_NCDESTROY.
// Not: dialog classes (the dialogs are Windows' own).
#pragma once

#include <windows.h>

namespace dorvane {

// Receives the messages of one window.
class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    virtual LRESULT handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) = 0;
};

// Registers the class of this name once (with an arrow cursor unless told
// otherwise, no background brush) and creates a window of it for the handler.
HWND CreateHandledWindow(const wchar_t* className, WindowHandler& handler, DWORD exStyle,
                         DWORD style, int x, int y, int w, int h, HWND parentOrOwner,
                         const wchar_t* title = L"");

}  // namespace dorvane
