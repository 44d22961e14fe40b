// The PopupMenu port on Qt.
//
// Implements: a QMenu built afresh from the MenuItem tree at every opening:
// captions as written (no accelerators), a check mark on checked items, an
// item's picture as its icon (fuchsia transparent), disabled items, hidden
// items left out, "-" as separators, submenus; opened with its top-right
// corner at the point (Qt keeps it on screen); either mouse button chooses;
// events, ticks included, go on while it is open.
// Not: owner-drawn items, radio-style marks.
#pragma once

#include "ports/popup_menu.h"

namespace dorvane {

class QtPopupMenu final : public PopupMenu {
  public:
    MenuItem* track(MenuItem& root, Point topRight) override;
};

}  // namespace dorvane
