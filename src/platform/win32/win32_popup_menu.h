// The PopupMenu port on Windows.
//
// Implements: a pop-up menu built from the form's items each time it opens
// (captions, separators, the submenu, check marks, disabled items, hidden items
// left out) with the items' 16 x 16 pictures (the fuchsia key made
// transparent, 32-bit premultiplied bitmaps that the owner window draws by
// their alpha while the menu is open, HBMMENU_CALLBACK, with a gap of plain
// background before the caption); TrackPopupMenu with
// its top-right corner at the point (TPM_RIGHTALIGN), either mouse button
// choosing (TPM_RIGHTBUTTON), Windows keeping it on the screen; the menu's
// modal loop serves the program's messages, so the clock ticks on.
// Not: keyboard accelerators (captions' "&" are shown as they are).
#pragma once

#include <windows.h>

#include "ports/popup_menu.h"

namespace dorvane {

class Win32PopupMenu final : public PopupMenu {
  public:
    // The window that owns the menu while it is open.
    void setOwner(HWND owner) { owner_ = owner; }
    MenuItem* track(MenuItem& root, Point topRight) override;

  private:
    HWND owner_ = nullptr;
};

// A picture of the menu as a 32-bit premultiplied bitmap, the fuchsia pixels
// transparent, at the scale in use (read at its whole scale, reduced between whole
// scales); nullptr for an empty picture. The caller deletes it.
HBITMAP KeyedMenuBitmap(const Picture& picture);

}  // namespace dorvane
