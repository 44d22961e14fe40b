// Port: the pop-up menu's tracking. The menu itself is form data (MenuItem).
#pragma once

#include "form/controls.h"
#include "ports/geometry.h"

namespace dorvane {

class PopupMenu {
  public:
    virtual ~PopupMenu() = default;
    PopupMenu() = default;
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Opens the menu with its top-right corner at the screen point (kept on screen),
    // serves events until it closes, and returns the chosen item or nullptr. Items can
    // be chosen with either mouse button. The caller runs the chosen item's handler.
    virtual MenuItem* track(MenuItem& root, Point topRight) = 0;
};

}  // namespace dorvane
