// Fake pop-up menu: records where it was opened and returns the item the test
// chose by name (or nothing, as when the menu is dismissed).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ports/popup_menu.h"

namespace dorvane::testing {

class FakePopupMenu final : public PopupMenu {
  public:
    std::string choose;  // name of the item to choose; empty: dismissed
    std::vector<Point> openedAt;
    std::vector<std::string> roots;
    std::function<void()> whileOpen;  // the menu's modal loop serves events

    MenuItem* track(MenuItem& root, Point topRight) override {
        openedAt.push_back(topRight);
        roots.push_back(root.name());
        if (whileOpen) whileOpen();
        if (choose.empty()) return nullptr;
        return find(root, choose);
    }

    static MenuItem* find(MenuItem& item, const std::string& name) {
        if (item.name() == name) return &item;
        for (MenuItem* child : item.children())
            if (MenuItem* found = find(*child, name)) return found;
        return nullptr;
    }
};

}  // namespace dorvane::testing
