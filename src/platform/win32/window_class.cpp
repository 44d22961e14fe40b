/*
 * Ties each window to a WindowHandler object through one shared window procedure.
 * CreateHandledWindow registers the class if needed and passes the handler's address as the
 * creation parameter; HandledProc stores it at WM_NCCREATE and forwards messages to it. The
 * handler must outlive its window.
 */
#include "platform/win32/window_class.h"

#include <set>
#include <string>

namespace dorvane {
namespace {

LRESULT CALLBACK HandledProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Read before the slot is cleared below, so the handler still receives WM_NCDESTROY itself.
    // Messages that come before WM_NCCREATE find null and get the default treatment.
    auto* handler = reinterpret_cast<WindowHandler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (handler) return handler->handle(hwnd, msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterOnce(const wchar_t* className) {
    static std::set<std::wstring> registered;
    if (!registered.insert(className).second) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HandledProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
}

}  // namespace

HWND CreateHandledWindow(const wchar_t* className, WindowHandler& handler, DWORD exStyle,
                         DWORD style, int x, int y, int w, int h, HWND parentOrOwner,
                         const wchar_t* title) {
    RegisterOnce(className);
    // The address is passed as a WindowHandler pointer, the very type HandledProc casts back to; a
    // derived class's pointer could differ under multiple inheritance. handle() already runs
    // during this call, before the caller has the HWND.
    return CreateWindowExW(exStyle, className, title, style, x, y, w, h, parentOrOwner, nullptr,
                           GetModuleHandleW(nullptr), &handler);
}

}  // namespace dorvane
