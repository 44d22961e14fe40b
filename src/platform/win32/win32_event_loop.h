// The EventLoop port on Windows: the thread's message loop.
//
// Implements:
//  - run(): GetMessageW, TranslateMessage, DispatchMessageW until WM_QUIT;
//  - end(): PostQuitMessage(0), which ends run() and every modal loop open inside it (a
//    message box, a menu, the file chooser pass WM_QUIT on); the process then ends within
//    1.5 s whatever still holds it;
//  - post(): the call queued and a private message posted to a message-only window of the
//    loop's own (made at the first post() or run()), so that the call runs inside modal loops
//    too, which dispatch every window message of the thread; calls run in the order posted.
// Does not implement:
//  - the lost handler: no desktop goes away under a Windows program without WM_ENDSESSION,
//    which the main window hands to the session; the handler is kept and never told;
//  - post() from threads other than the loop's.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>

#include "platform/win32/window_class.h"
#include "ports/event_loop.h"

namespace dorvane {

class Win32EventLoop final : public EventLoop, private WindowHandler {
  public:
    Win32EventLoop() = default;
    ~Win32EventLoop() override;

    void run() override;
    void end() override;
    void post(std::function<void()> call) override;
    void setLostHandler(std::function<void()> handler) override { lost_ = std::move(handler); }

  private:
    LRESULT handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
    HWND window();

    HWND hwnd_ = nullptr;
    bool ended_ = false;
    std::deque<std::function<void()>> calls_;
    std::function<void()> lost_;
};

}  // namespace dorvane
