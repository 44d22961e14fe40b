// The application's taskbar window: the program's own hidden-size top-level
// window that carries its taskbar button (the clock's two windows are tool
// windows owned by it, which have none).
//
// Implements: the button shown or removed by showing or hiding this window
// (ShowWindow); the caption "Dorvane" and the program's icon; a click on the
// button activates the clock's main window; the button menu's Close asks the
// program to end (setCloseHandler). The window is made on first use, so that a
// refused second start makes none.
// Not: minimising the clock from its button (the clock has no minimised state).
#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/window_class.h"

namespace dorvane {

class TaskbarWindow final : private WindowHandler {
  public:
    TaskbarWindow();
    ~TaskbarWindow() override;
    TaskbarWindow(const TaskbarWindow&) = delete;
    TaskbarWindow& operator=(const TaskbarWindow&) = delete;

    // The window, made on first use (a refused second start makes none).
    HWND hwnd();
    void setButtonVisible(bool visible);
    // The window that a click on the button brings forward.
    void setMainWindow(HWND main) { main_ = main; }
    void setCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }

  private:
    LRESULT handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;

    HWND hwnd_ = nullptr;
    HWND main_ = nullptr;
    std::function<void()> onClose_;
};

}  // namespace dorvane
