/*
 * Filters the whole application's events to replace Qt's tooltips with one shared balloon. A
 * tooltip event shows it and records the widget as owner; that widget's leave or hide event, or a
 * press outside the balloon, hides it and clears the owner. The QApplication must exist before
 * this object is made.
 */
#include "platform/qt/hint_balloons.h"

#include <QApplication>
#include <QHelpEvent>
#include <QWidget>

namespace dorvane {
HintBalloons::HintBalloons() {
    qApp->installEventFilter(this);
}

HintBalloons::~HintBalloons() {
    qApp->removeEventFilter(this);
}

bool HintBalloons::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || widget == &balloon_) break;
            const QString hint = widget->toolTip();
            if (hint.isEmpty()) break;
            const auto* help = static_cast<QHelpEvent*>(event);
            BalloonContent content;
            content.text = hint;
            content.timeoutMs = 0;  // stays while the pointer rests on the control
            owner_ = widget;
            balloon_.showAt(content, help->globalPos() + QPoint(0, 4));
            // Consumes the event, so Qt does not show its own tooltip; the other events go on to
            // their widgets.
            return true;  // no plain tooltip besides
        }
        case QEvent::Leave:
        case QEvent::Hide:
            if (watched == owner_) {
                balloon_.hide();
                owner_ = nullptr;
            }
            break;
        case QEvent::MouseButtonPress:
            if (balloon_.isVisible() && watched != &balloon_) {
                balloon_.hide();
                owner_ = nullptr;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace dorvane
