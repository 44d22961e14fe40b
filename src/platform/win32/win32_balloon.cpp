/*
 * Shows one tracking tooltip as a balloon and takes it down on request or when a timer runs out.
 * Each showing hides the previous one, loads the new text and title, places and activates the
 * tooltip, and only then checks whether it covers the area to avoid. The timer callback receives
 * no object, so it finds the balloon through a static pointer that holds the most recently
 * constructed instance.
 */
#include "platform/win32/win32_balloon.h"

#include <commctrl.h>

#include "platform/win32/screen_scale.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {
namespace {

constexpr int kMaxWidth = 400;  // the text's widest line, in the clock's units

Win32Balloon*& Current() {
    static Win32Balloon* current = nullptr;
    return current;
}

}  // namespace

Win32Balloon::Win32Balloon(std::function<HWND()> owner) : owner_(std::move(owner)) {
    Current() = this;
}

void Win32Balloon::make() {
    const HWND owner = owner_ ? owner_() : nullptr;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_BALLOON | TTS_CLOSE | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    tool_.cbSize = sizeof(tool_);
    tool_.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool_.hwnd = owner;
    tool_.uId = 1;
    // tool_.lpszText points into text_, so the string has to be a member that lives as long as
    // tool_.
    text_ = L" ";
    tool_.lpszText = text_.data();
    if (tip_) {
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool_));
    }
}

Win32Balloon::~Win32Balloon() {
    if (timer_) KillTimer(nullptr, timer_);
    if (Current() == this) Current() = nullptr;
    if (tip_) DestroyWindow(tip_);
}

void Win32Balloon::show(const BalloonRequest& r) {
    if (!tip_) make();
    if (!tip_) return;
    // This also stops the earlier timer, which would otherwise cut the new balloon's time short.
    hide();
    text_ = Widen(r.text);
    // The assignment may have moved the string's buffer, so the pointer is taken again.
    tool_.lpszText = text_.data();
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, ToDevice(kMaxWidth));
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool_));
    const std::wstring title = Widen(r.title);
    SendMessageW(tip_, TTM_SETTITLEW, r.icon == BalloonIcon::Information ? TTI_INFO : TTI_NONE,
                 reinterpret_cast<LPARAM>(title.c_str()));
    SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(r.stem.x, r.stem.y));
    SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool_));
    keepClear(r);
    // With no window given, Windows picks the timer's id and returns it; a timeout of zero or less
    // leaves the balloon up until hide().
    if (r.timeoutMs > 0) timer_ = SetTimer(nullptr, 0, static_cast<UINT>(r.timeoutMs), Expired);
}

void Win32Balloon::keepClear(const BalloonRequest& r) {
    // With no room below the stem, Windows puts the balloon above its point, over the
    // clock: it then goes up until its stem, at its lower edge, touches the clock's top.
    RECT shown{};
    if (r.avoid.empty() || !GetWindowRect(tip_, &shown)) return;
    const Rect balloon{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
    if (!balloon.intersects(r.avoid) || balloon.y >= r.stem.y) return;
    // With the clock's top at 1000 and a balloon 80 high, the balloon's top goes to 920.
    const int top = r.avoid.y - balloon.h;
    // The virtual screen's top can be negative when a monitor stands above the primary one, so
    // zero would be the wrong limit.
    if (top < GetSystemMetrics(SM_YVIRTUALSCREEN)) return;
    SetWindowPos(tip_, nullptr, balloon.x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Balloon::hide() {
    if (timer_) {
        KillTimer(nullptr, timer_);
        timer_ = 0;
    }
    if (tip_) SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool_));
}

void CALLBACK Win32Balloon::Expired(HWND, UINT, UINT_PTR id, DWORD) {
    Win32Balloon* balloon = Current();
    // KillTimer does not remove a WM_TIMER already queued, so a late one from an earlier balloon
    // is recognised by its id and ignored.
    if (balloon && balloon->timer_ == id) balloon->hide();
}

}  // namespace dorvane
