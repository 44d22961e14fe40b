// The PopupMenu port on Qt.
//
// Implements: a QMenu built afresh from the MenuItem tree at every opening:
// captions as written (no accelerators), a check mark on checked items, an
// item's picture as its icon (fuchsia transparent), disabled items, hidden
// items left out, "-" as separators, submenus; opened with its top-right
// corner at the point (Qt keeps it on screen); either mouse button chooses;
// events, ticks included, go on while it is open; the icons are made once per
// picture and kept while the menu shows that picture, so opening the menu again
// and again costs no memory (new pixmaps at each opening would fill Qt's pixmap
// cache with copies of the same icons).
// Not: owner-drawn items, radio-style marks.
#pragma once

#include <QIcon>
#include <map>
#include <string>

#include "ports/popup_menu.h"

class QAction;
class QMenu;

namespace dorvane {

class QtPopupMenu final : public PopupMenu {
  public:
    MenuItem* track(MenuItem& root, Point topRight) override;

  private:
    // Keyed by the picture file's bytes.
    using Icons = std::map<std::string, QIcon>;
    void fill(QMenu& menu, MenuItem& parent, std::map<QAction*, MenuItem*>& chosen, Icons& shown);
    Icons icons_;
};

}  // namespace dorvane
