// The program's window classes: each registered once, each window's adapter
// object kept in the window's user data and handed every message.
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
