// The Balloon port on Windows: the date balloon as a tracking tooltip.
//
// Implements: a TTS_BALLOON tooltip with a close button (TTS_CLOSE), its title
// in bold with the system's information icon (TTM_SETTITLE, TTI_INFO) or none,
// its stem at the given screen point (TTF_TRACK | TTF_ABSOLUTE), hidden after
// the given time; a new balloon first closes the one showing. Where Windows
// puts the balloon above its stem, over the clock (no room below the clock), it
// is moved up to lie just above the clock, its stem touching the clock's top.
// The tooltip window is made at the first balloon.
// Not: a balloon beside the clock (a clock at the very top and bottom at once).
#pragma once

#include <windows.h>
// (after windows.h)
#include <commctrl.h>

#include <functional>
#include <string>

#include "ports/balloon.h"

namespace dorvane {

class Win32Balloon final : public Balloon {
  public:
    // owner gives the window the balloon belongs to when it is made, at its first showing.
    explicit Win32Balloon(std::function<HWND()> owner);
    ~Win32Balloon() override;

    void show(const BalloonRequest& request) override;
    void hide() override;

  private:
    void make();
    void keepClear(const BalloonRequest& r);
    static void CALLBACK Expired(HWND, UINT, UINT_PTR id, DWORD);

    std::function<HWND()> owner_;
    HWND tip_ = nullptr;
    TOOLINFOW tool_{};
    std::wstring text_;
    UINT_PTR timer_ = 0;
};

}  // namespace dorvane
