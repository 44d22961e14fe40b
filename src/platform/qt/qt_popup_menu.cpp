#include "platform/qt/qt_popup_menu.h"

#include <QAction>
#include <QMenu>
#include <map>

#include "platform/qt/picture_image.h"

namespace dorvane {
namespace {

void Fill(QMenu& menu, MenuItem& parent, std::map<QAction*, MenuItem*>& chosen) {
    for (MenuItem* item : parent.children()) {
        if (!item->visible()) continue;
        if (item->separator()) {
            menu.addSeparator();
            continue;
        }
        QString caption = QString::fromStdString(item->caption());
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (!item->children().empty()) {
            QMenu* sub = menu.addMenu(caption);
            sub->setEnabled(item->enabled());
            Fill(*sub, *item, chosen);
            continue;
        }
        QAction* action = menu.addAction(caption);
        action->setEnabled(item->enabled());
        if (item->checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!item->picture().empty()) {
            action->setIcon(QIcon(KeyedPixmap(item->picture())));
            action->setIconVisibleInMenu(true);
        }
        chosen[action] = item;
    }
}

}  // namespace

MenuItem* QtPopupMenu::track(MenuItem& root, Point topRight) {
    QMenu menu;
    std::map<QAction*, MenuItem*> chosen;
    Fill(menu, root, chosen);
    const QSize size = menu.sizeHint();
    QAction* action = menu.exec(QPoint(topRight.x - size.width(), topRight.y));
    auto it = chosen.find(action);
    return it == chosen.end() ? nullptr : it->second;
}

}  // namespace dorvane
