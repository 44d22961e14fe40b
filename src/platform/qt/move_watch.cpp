#include "platform/qt/move_watch.h"

#include <QEvent>
#include <QMoveEvent>
#include <QWidget>
#include <algorithm>

#include "platform/qt/x11_session.h"

namespace dorvane {

namespace {
// Window managers answer a move request within a few frames; two seconds is ample.
constexpr qint64 kOwnMoveMs = 2000;
// A move is confirmed once the notices have been quiet this long.
constexpr int kConfirmAfterMs = 150;
}  // namespace

MoveWatch::MoveWatch(QWidget* window) : QObject(window), window_(window) {
    clock_.start();
    confirm_.setSingleShot(true);
    confirm_.setInterval(kConfirmAfterMs);
    connect(&confirm_, &QTimer::timeout, this, [this] { confirm(); });
    window->installEventFilter(this);
}

void MoveWatch::expect(QPoint topLeft) {
    forgetOld();
    requests_.push_back({topLeft, clock_.elapsed()});
}

void MoveWatch::forgetOld() {
    const qint64 now = clock_.elapsed();
    while (!requests_.empty() && now - requests_.front().ms > kOwnMoveMs) requests_.pop_front();
}

bool MoveWatch::asked(QPoint at) const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [&](const Request& r) { return r.at == at; });
}

bool MoveWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Move) return QObject::eventFilter(watched, event);
    forgetOld();
    // A notice of a place not asked for is checked once the notices are quiet; any
    // notice meanwhile puts the check off again.
    if (!asked(static_cast<QMoveEvent*>(event)->pos()) || confirm_.isActive()) confirm_.start();
    return false;
}

void MoveWatch::confirm() {
    // A window the window manager has made larger (maximised, full screen) is not moved:
    // its place comes back with its size (fixed_window.h).
    const bool fixedSize = window_->minimumSize() == window_->maximumSize();
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ||
        (fixedSize && window_->size() != window_->minimumSize()))
        return;
    const auto real = x11::WindowOrigin(window_);
    const QPoint at = real ? QPoint(real->first, real->second) : window_->pos();
    forgetOld();
    if (!asked(at) && onMoved) onMoved({at.x(), at.y()});
}

}  // namespace dorvane
