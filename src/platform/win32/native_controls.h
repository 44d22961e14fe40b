// The form's combo boxes, check box and buttons as native child windows of
// the main window.
//
// Implements: an editable drop-down combo box (CBS_DROPDOWN; its items, its
// text both ways: typing and choosing write the form's text back), a check box
// (BS_AUTOCHECKBOX; a click sets the form's state, which runs its click
// handler), push buttons (caption, font, click); each mirrors bounds, visible,
// enabled and the form's font, at the scale in use (screen_scale.h).
// Not: hints and cursors (the main window gives them), keyboard navigation
// between the controls.
#pragma once

#include <windows.h>

#include <memory>

#include "form/controls.h"

namespace dorvane {

class NativeControl {
  public:
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    HWND hwnd() const { return hwnd_; }
    // The window under the pointer that should show the hint (the combo box's edit field).
    HWND hintWindow() const;
    Control& control() { return control_; }
    // Mirrors one changed property of the control.
    void mirror(Property p);
    // A WM_COMMAND notification from this window.
    virtual void command(WORD code) = 0;

  protected:
    NativeControl(Control& control, HWND hwnd) : control_(control), hwnd_(hwnd) {}
    virtual void mirrorOwn(Property p) = 0;
    // Extra height of the window beyond the control's (the combo box's list).
    virtual int extraHeight() const { return 0; }

    Control& control_;
    HWND hwnd_;
    bool mirroring_ = false;
};

// The native window for a combo box, check box or button; nullptr for other controls.
std::unique_ptr<NativeControl> MakeNativeControl(Control& control, HWND parent, int id);

}  // namespace dorvane
