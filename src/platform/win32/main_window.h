// The main window TForm1 on Windows: the view of the form model and the
// MainWindow port.
//
// Implements: a WS_EX_LAYERED | WS_EX_TOOLWINDOW popup owned by AlphaForm (so
// Windows keeps it above the face) whose background is the fuchsia colour key
// (LWA_COLORKEY): what is not a control is transparent and lets presses
// through to AlphaForm. The pictures (still or animated by their GIF frames)
// and labels of TForm1::VisualControls() are drawn by the window itself
// (every animated picture on one timer, armed for the earliest frame change of
// them all, the changes counted from the wall-clock second as the tick is,
// ports/frame_schedule.h),
// bottom to top, over the face's colour beneath (control_painter.h); the combo
// boxes, check box and buttons are native child windows (native_controls.h).
// Every property change is mirrored (the window's own bounds and visibility
// through TForm1::Form). Presses go to the topmost control showing a pixel
// there (a label anywhere in its box); a release on the control pressed, with
// the left button, is its click; presses on the key background, if any get
// here, go to the form's own mouse-down handler. Hints are balloon tooltips
// (hint_tips.h), cursors the controls' own or the drag's override. The session's
// end (WM_QUERYENDSESSION answered TRUE, WM_ENDSESSION) and WM_CLOSE are told.
// Sizes, rectangles, fonts and pictures are drawn at the scale in use
// (screen_scale.h): the form's units mapped by ToDevice, the pictures reduced
// between whole scales (AtScale); rescale() draws everything again at a new one.
// A change of the window's DPI (WM_DPICHANGED) is told, and so is the form shown
// again (after a drag), for the scale to follow the monitor.
// snapshot() copies the window's pixels, A = 0 where the key shows, at the
// face's composed size (enlarged to it between whole scales). The window
// is made on first use (at the latest by attach()), so that a refused second
// start makes none.
// Not: keyboard navigation; native controls above a later painted control (a
// native control is always above the pictures and labels).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win32/dib_section.h"
#include "platform/win32/hint_tips.h"
#include "platform/win32/layered_window.h"
#include "platform/win32/native_controls.h"
#include "platform/win32/picture_frames.h"
#include "platform/win32/window_class.h"
#include "ports/main_window.h"

namespace dorvane {

class TForm1;

class MainWindowView final : private WindowHandler {
  public:
    explicit MainWindowView(Win32LayeredWindow& alphaForm);
    ~MainWindowView() override;
    MainWindowView(const MainWindowView&) = delete;
    MainWindowView& operator=(const MainWindowView&) = delete;

    void attach(TForm1& form);
    void detach();

    // The window, made on first use (at the latest by attach()).
    HWND hwnd();
    Bitmap snapshot();

    std::function<void()> onQueryEndSession;
    std::function<void(bool)> onEndSession;
    std::function<void(Point)> onMoved;
    // Told on WM_DPICHANGED: the new DPI and the rectangle Windows suggests.
    std::function<void(int, const RECT&)> onDpiChanged;
    // Told when the form is shown (at start, and at the drop that ends a drag).
    std::function<void()> onShown;
    // The window, its controls, fonts and pictures drawn again at the scale in use.
    void rescale();
    // Told when the window is asked to close (WM_CLOSE).
    void setCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }

  private:
    struct View {
        Control* control = nullptr;
        std::unique_ptr<NativeControl> native;
        PictureFrames frames;  // pictures only
        std::size_t frame = 0;
        bool animating = false;
        std::int64_t dueNs = 0;  // when its next frame is due (monotonic clock)
    };

    LRESULT handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
    void mirrorForm(Property p);
    void controlChanged(std::size_t index, Property p);
    void loadPicture(View& view);
    void updateAnimation(std::size_t index);
    // One timer for every animated picture, armed for the earliest change of them all.
    void armAnimations();
    void showDueFrames();
    void updateHints();
    void paint(HDC dc);
    Point pictureOrigin(const View& view) const;
    // The topmost painted control that shows a pixel at the client point, or -1.
    int hitTest(Point p) const;
    void press(Point p, MouseButton button);
    void release(Point p);

    Win32LayeredWindow& alphaForm_;
    HWND hwnd_ = nullptr;
    std::function<void()> onClose_;
    Control* form_ = nullptr;
    std::vector<View> views_;
    std::vector<Subscription> watches_;  // of the form and of each control
    std::shared_ptr<MainWindowView*> link_;
    std::unique_ptr<HintTips> hints_;
    DibSection backdrop_;  // what the window shows, for the check box's background
    HBRUSH backdropBrush_ = nullptr;
    int pressed_ = -1;  // the control a left press went to
    bool ownMove_ = false;
};

class Win32MainWindow final : public MainWindow {
  public:
    explicit Win32MainWindow(MainWindowView& view) : view_(view) {}
    void bringToFront() override;
    Bitmap snapshot() override { return view_.snapshot(); }
    void setMovedHandler(std::function<void(Point)> handler) override {
        view_.onMoved = std::move(handler);
    }
    void setCloseHandler(std::function<void()> handler) override {
        view_.setCloseHandler(std::move(handler));
    }

  private:
    MainWindowView& view_;
};

}  // namespace dorvane
