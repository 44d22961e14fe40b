/*
 * Shows a bitmap with per-pixel alpha as a popup window and passes its mouse, move, close and DPI
 * messages to callbacks. The window is made on first need by hwnd(), so placing, showing or
 * measuring it can bring it about. create() gives it place and size, and present() fills whatever
 * size bounds() reports. place() and handle() share ownMove_, so that moves made here are not
 * reported back as moves from outside.
 */
#include "platform/win32/layered_window.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "app/tform1.h"
#include "platform/win32/cursors.h"
#include "platform/win32/dib_section.h"
#include "platform/win32/press_watch.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {

// Copies the picture unscaled to the top-left of a w x h buffer: what is too large is cut, what is
// left over stays 0 and so transparent. A picture 100 wide in a window 120 wide leaves 20 clear
// columns at the right.
std::vector<std::uint8_t> LayeredPixels(const Bitmap& picture, int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
    const int cw = std::min(w, picture.width);
    const int ch = std::min(h, picture.height);
    for (int y = 0; y < ch; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * w * 4, picture.pixel(0, y),
                    static_cast<std::size_t>(cw) * 4);
    }
    return out;
}

Win32LayeredWindow::Win32LayeredWindow(std::function<HWND()> owner) : owner_(std::move(owner)) {}

HWND Win32LayeredWindow::hwnd() const {
    if (!hwnd_) {
        auto& self = const_cast<Win32LayeredWindow&>(*this);
        // The owner is asked for only here, once the window is needed; the size is 1 x 1 until
        // create() sets it.
        hwnd_ =
            CreateHandledWindow(L"AlphaForm", self, WS_EX_LAYERED | WS_EX_TOOLWINDOW, WS_POPUP, 0,
                                0, 1, 1, owner_ ? owner_() : nullptr, Widen(kAppTitle).c_str());
    }
    return hwnd_;
}

Win32LayeredWindow::~Win32LayeredWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void Win32LayeredWindow::place(int x, int y, int w, int h, UINT flags) {
    // SetWindowPos sends WM_WINDOWPOSCHANGED before it returns, so the flag is still up when
    // handle() sees it.
    ownMove_ = true;
    SetWindowPos(hwnd(), nullptr, x, y, w, h, flags | SWP_NOZORDER | SWP_NOACTIVATE);
    ownMove_ = false;
}

void Win32LayeredWindow::create(const Rect& b) {
    // Only the size is scaled; the position is passed on as it stands.
    place(b.x, b.y, ToDevice(b.w), ToDevice(b.h), 0);
}

void Win32LayeredWindow::present(const Bitmap& picture) {
    lastPicture_ = picture;
    // The extended style is made layered on every call, as the form's presentation asks.
    SetWindowLongW(hwnd(), GWL_EXSTYLE, GetWindowLongW(hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
    const Rect b = bounds();
    // DibSection refuses a size of 0, so an empty window is presented as one transparent pixel.
    DibSection dib(std::max(1, b.w), std::max(1, b.h));
    if (dib.valid()) {
        const std::vector<std::uint8_t> pixels = LayeredPixels(picture, b.w, b.h);
        std::copy(pixels.begin(), pixels.end(), dib.bits());
        POINT dest{b.x, b.y};
        SIZE size{dib.width(), dib.height()};
        POINT source{0, 0};
        // The constant alpha of 255 leaves the opacity to the picture's own alpha, which
        // AC_SRC_ALPHA takes as already multiplied into the colours.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        HDC screen = GetDC(nullptr);
        UpdateLayeredWindow(hwnd(), screen, &dest, &size, dib.dc(), &source, 0, &blend, ULW_ALPHA);
        ReleaseDC(nullptr, screen);
    }
    if (presented_) presented_();
}

void Win32LayeredWindow::move(Point p) {
    place(p.x, p.y, 0, 0, SWP_NOSIZE);
}

void Win32LayeredWindow::show() {
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32LayeredWindow::hide() {
    ShowWindow(hwnd(), SW_HIDE);
}

Rect Win32LayeredWindow::bounds() const {
    RECT r{};
    GetWindowRect(hwnd(), &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Win32LayeredWindow::setMouseDownHandler(std::function<void(MouseButton)> handler) {
    onMouseDown_ = std::move(handler);
}

void Win32LayeredWindow::setMovedHandler(std::function<void(Point)> handler) {
    onMoved_ = std::move(handler);
}

LRESULT Win32LayeredWindow::handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto press = [this](MouseButton button) {
        // Noted before the handler runs, and also when none is set.
        NotePress();
        if (!onMouseDown_) return;
        try {
            onMouseDown_(button);
        } catch (const std::exception&) {
            // The form shows its own errors.
        }
    };
    switch (msg) {
        case WM_LBUTTONDOWN:
            press(MouseButton::Left);
            return 0;
        case WM_RBUTTONDOWN:
            press(MouseButton::Right);
            return 0;
        case WM_MBUTTONDOWN:
            press(MouseButton::Middle);
            return 0;
        case WM_MOUSEACTIVATE:
            // A click does not activate the window, but its press message still arrives.
            return MA_NOACTIVATE;
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT) return SetCursorFor(CursorShape::Default);
            break;
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            // SWP_NOMOVE marks a change of size, order or visibility alone, which is not reported
            // as a move.
            if (!ownMove_ && !(pos->flags & SWP_NOMOVE) && onMoved_) onMoved_({pos->x, pos->y});
            break;
        }
        case WM_CLOSE:
            if (onClose_) onClose_();
            return 0;
        case WM_DPICHANGED:
            if (onDpiChanged_) onDpiChanged_(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace dorvane
