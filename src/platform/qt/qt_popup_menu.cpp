/*
 * Shows a tree of menu items as a QMenu and waits for a choice. track() has fill() walk the tree,
 * and on the way fill() collects two maps: from each action that can be chosen back to its item,
 * and from picture bytes to the icons in use. Once the menu has closed, the first map turns the
 * action into the item to return.
 */
#include "platform/qt/qt_popup_menu.h"

#include <QAction>
#include <QMenu>
#include <map>

#include "platform/qt/picture_image.h"

namespace dorvane {

void QtPopupMenu::fill(QMenu& menu, MenuItem& parent, std::map<QAction*, MenuItem*>& chosen,
                       Icons& shown) {
    for (MenuItem* item : parent.children()) {
        if (!item->visible()) continue;
        if (item->separator()) {
            menu.addSeparator();
            continue;
        }
        QString caption = QString::fromStdString(item->caption());
        // Qt reads a single & as the mark of a shortcut letter; doubled, it shows as itself, so "A
        // & B" goes in as "A && B".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (!item->children().empty()) {
            QMenu* sub = menu.addMenu(caption);
            sub->setEnabled(item->enabled());
            fill(*sub, *item, chosen, shown);
            continue;
        }
        QAction* action = menu.addAction(caption);
        action->setEnabled(item->enabled());
        if (item->checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!item->picture().empty()) {
            const std::vector<std::uint8_t>& file = item->picture().bytes;
            std::string bytes(file.begin(), file.end());
            auto known = icons_.find(bytes);
            QIcon icon =
                known != icons_.end() ? known->second : QIcon(KeyedPixmap(item->picture()));
            // The bytes are moved away here, so the lookup in icons_ has to come before.
            shown.emplace(std::move(bytes), icon);
            action->setIcon(icon);
            action->setIconVisibleInMenu(true);
        }
        chosen[action] = item;
    }
}

MenuItem* QtPopupMenu::track(MenuItem& root, Point topRight) {
    QMenu menu;
    std::map<QAction*, MenuItem*> chosen;
    Icons shown;
    fill(menu, root, chosen, shown);
    // Only the icons of this opening are kept for the next.
    icons_ = std::move(shown);
    const QSize size = menu.sizeHint();
    // exec() takes the top-left corner: a right edge at 500 and a width of 180 open the menu at
    // 320.
    QAction* action = menu.exec(QPoint(topRight.x - size.width(), topRight.y));
    // A menu closed without a choice gives a null action, which is not in the map, so the result
    // is null too.
    auto it = chosen.find(action);
    return it == chosen.end() ? nullptr : it->second;
}

}  // namespace dorvane
