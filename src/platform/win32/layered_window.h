// AlphaForm on Windows: the LayeredWindow port.
//
// Implements: a WS_EX_LAYERED | WS_EX_TOOLWINDOW popup (no taskbar button of
// its own: the taskbar window carries it), owned by the taskbar window;
// presented with UpdateLayeredWindow(ULW_ALPHA, AC_SRC_ALPHA, constant alpha
// 255) from a 32-bit top-down DIB section of the window's size holding the
// picture's top-left part byte for byte (LayeredPixels): the colour goes to
// Windows as composed, premultiplied below alpha 240 and unscaled at 240 and
// above, with no cut to min(c, A), since Windows blends saturating; parts the
// picture does not reach are fully transparent. Windows itself lets presses
// through where alpha is 0; presses elsewhere go to the mouse-down handler;
// moves the program did not make are told; a close (Alt+F4, the session) asks
// the program to end; the window's size is the bounds' size in the clock's units
// at the scale in use (screen_scale.h); a change of the window's DPI
// (WM_DPICHANGED) is told with the rectangle Windows suggests.
// The window is made on first use, so that a refused second start makes none.
// Not: a colour key, constant fading, drawing of its own (no WM_PAINT content),
// blend changes (Windows blends every layered window, with or without a theme).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/win32/window_class.h"
#include "ports/layered_window.h"

namespace dorvane {

// The window-sized pixels handed to UpdateLayeredWindow: the picture's top-left
// w x h part copied unchanged, transparent black where it does not reach.
std::vector<std::uint8_t> LayeredPixels(const Bitmap& picture, int w, int h);

class Win32LayeredWindow final : public LayeredWindow, private WindowHandler {
  public:
    // owner gives the owning window when the window is made, on first use.
    explicit Win32LayeredWindow(std::function<HWND()> owner);
    ~Win32LayeredWindow() override;

    void create(const Rect& bounds) override;
    void present(const Bitmap& picture) override;
    void move(Point topLeft) override;
    void show() override;
    void hide() override;
    Rect bounds() const override;
    void setMouseDownHandler(std::function<void(MouseButton)> handler) override;
    void setMovedHandler(std::function<void(Point)> handler) override;
    bool hasCompositor() const override { return true; }
    // Windows blends a layered window saturating, from the picture as composed.
    bool needsColourCut() const override { return false; }
    // Windows always blends layered windows: the handler is never told.
    void setBlendChangedHandler(std::function<void()>) override {}

    // The window, made on first use.
    HWND hwnd() const;
    // The picture last presented, as handed over.
    const Bitmap& lastPicture() const { return lastPicture_; }
    // Told after every presentation (the main window redraws what lies over it).
    void setPresentedListener(std::function<void()> listener) { presented_ = std::move(listener); }
    void setCloseHandler(std::function<void()> handler) override { onClose_ = std::move(handler); }
    // Told on WM_DPICHANGED: the new DPI and the rectangle Windows suggests.
    void setDpiChangedHandler(std::function<void(int, const RECT&)> handler) {
        onDpiChanged_ = std::move(handler);
    }

  private:
    LRESULT handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
    void place(int x, int y, int w, int h, UINT flags);

    std::function<HWND()> owner_;
    mutable HWND hwnd_ = nullptr;
    Bitmap lastPicture_;
    bool ownMove_ = false;
    std::function<void(MouseButton)> onMouseDown_;
    std::function<void(Point)> onMoved_;
    std::function<void()> presented_;
    std::function<void()> onClose_;
    std::function<void(int, const RECT&)> onDpiChanged_;
};

}  // namespace dorvane
