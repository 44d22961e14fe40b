#include "platform/win32/win32_adapters.h"

#include <commctrl.h>

#include "app/tform1.h"
#include "platform/win32/screen_scale.h"

namespace dorvane {

void Win32Adapters::attach(TForm1& form) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    form_ = &form;
    const HWND main = mainView.hwnd();
    dialogs.setOwners(main, alphaForm.hwnd());
    popupMenu.setOwner(main);
    shell.setOwner(main);
    taskbar.setMainWindow(main);
    // The button is there from the moment the clock shows; start-up may remove it.
    taskbar.setButtonVisible(true);
    alphaForm.setDpiChangedHandler([this](int dpi, const RECT& r) { dpiChanged(dpi, r); });
    mainView.onDpiChanged = [this](int dpi, const RECT& r) { dpiChanged(dpi, r); };
    mainView.onShown = [this] { followMonitor(); };
    mainView.attach(form);
}

void Win32Adapters::dpiChanged(int dpi, const RECT& suggested) {
    // Both windows are told; the first one's message makes the change, the second finds the
    // scale already in use.
    scaleTo(dpi, Point{suggested.left, suggested.top});
}

void Win32Adapters::followMonitor() {
    if (!form_) return;
    if (form_->Dragging()) {
        // The drop shows the form before the drag is over: the monitor is looked at once it
        // is, from the loop.
        loop.post([this] { followMonitor(); });
        return;
    }
    const bool pending = scalePending_;
    scalePending_ = false;
    const int dpi = DpiAt(alphaForm.bounds());
    if (pending || ClockScaleForDpi(dpi) != CurrentClockScale()) scaleTo(dpi, std::nullopt);
}

void Win32Adapters::scaleTo(int dpi, std::optional<Point> place) {
    if (!form_) return;
    if (form_->Dragging()) {
        // The drag's loop places the windows and its picture is made at the scale it
        // started with: the drop shows the form again, which follows the monitor then.
        scalePending_ = true;
        return;
    }
    const ClockScale scale = ClockScaleForDpi(dpi);
    const ClockScale before = CurrentClockScale();
    if (scale == before) return;
    SetClockScale(scale);
    TForm1& form = *form_;
    // The place: Windows' suggestion (its top-left corner, in device pixels, as every place
    // is); the size: the clock's own at the new scale, which is the suggestion's size up to
    // 2 x and stays the 2 x size above it.
    const Rect b = form.Form.bounds();
    const Point at = place.value_or(Point{b.x, b.y});
    form.ClockMovedByDesktop(at);
    alphaForm.create(form.Form.bounds());
    mainView.rescale();
    if (scale.pictures != before.pictures && usePictureScale) {
        // Read anew, composed and shown at the new window's size.
        usePictureScale(scale.pictures);
    } else {
        // The face as composed, reduced anew to the window's size.
        const Bitmap shown = form.ShownPicture();
        form.ShowOnAlphaForm(shown);
    }
}

}  // namespace dorvane
