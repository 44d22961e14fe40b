/*
 * Holds a window at the size given to setBounds() and puts it back when the desktop resizes it.
 * The event filter records ordinary moves in place_ and queues takeBack() when the window is
 * maximized, made full-screen or otherwise resized. The wanted size is kept as the window's own
 * equal minimum and maximum size.
 */
#include "platform/qt/fixed_window.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

namespace dorvane {

namespace {
constexpr Qt::WindowStates kSizedByDesktop = Qt::WindowMaximized | Qt::WindowFullScreen;
}  // namespace

FixedWindow::FixedWindow(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

void FixedWindow::setBounds(const QRect& bounds) {
    window_->setFixedSize(bounds.size());
    window_->setGeometry(bounds);
    place_ = bounds.topLeft();
}

bool FixedWindow::sizedByDesktop() const {
    return (window_->windowState() & kSizedByDesktop) || window_->size() != window_->minimumSize();
}

bool FixedWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
            // A move that comes with a forced size must not overwrite the place to return to.
            if (!sizedByDesktop()) place_ = window_->pos();
            break;
        case QEvent::WindowStateChange:
            if (window_->windowState() & kSizedByDesktop)
                QTimer::singleShot(0, this, [this] { takeBack(); });
            break;
        case QEvent::Resize:
            // Unequal limits mean that no fixed size is set, so the resize is left alone.
            if (static_cast<QResizeEvent*>(event)->size() != window_->minimumSize() &&
                window_->minimumSize() == window_->maximumSize())
                QTimer::singleShot(0, this, [this] { takeBack(); });
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// Runs after the event that queued it, so it checks the state afresh; a second queued call finds
// nothing to undo.
void FixedWindow::takeBack() {
    if (window_->windowState() & kSizedByDesktop)
        window_->setWindowState(window_->windowState() & ~kSizedByDesktop);
    if (window_->minimumSize() == window_->maximumSize() && sizedByDesktop())
        window_->setGeometry(QRect(place_, window_->minimumSize()));
}

}  // namespace dorvane
