/*
 * Translates a balloon request from the port's own types into Qt's and passes it to the single
 * widget that draws it.
 */
#include "platform/qt/qt_balloon.h"

namespace dorvane {

void QtBalloon::show(const BalloonRequest& r) {
    BalloonContent content;
    content.title = QString::fromStdString(r.title);
    content.text = QString::fromStdString(r.text);
    content.informationIcon = r.icon == BalloonIcon::Information;
    content.closeButton = r.closeButton;
    content.timeoutMs = r.timeoutMs;
    // An empty area to avoid is passed on as a null rectangle.
    const QRect avoid =
        r.avoid.empty() ? QRect() : QRect(r.avoid.x, r.avoid.y, r.avoid.w, r.avoid.h);
    widget_.showAt(content, QPoint(r.stem.x, r.stem.y), avoid);
}

void QtBalloon::hide() {
    widget_.hide();
}

}  // namespace dorvane
