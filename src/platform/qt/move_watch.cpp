#include "platform/qt/move_watch.h"

#include <QEvent>
#include <QMoveEvent>
#include <QWidget>
#include <algorithm>

namespace dorvane {

namespace {
// Window managers answer a move request within a few frames; two seconds is ample.
constexpr qint64 kOwnMoveMs = 2000;
}  // namespace

MoveWatch::MoveWatch(QWidget* window) : QObject(window) {
    clock_.start();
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

bool MoveWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Move) return QObject::eventFilter(watched, event);
    const QPoint at = static_cast<QMoveEvent*>(event)->pos();
    forgetOld();
    const bool own = std::any_of(requests_.begin(), requests_.end(),
                                 [&](const Request& r) { return r.at == at; });
    if (!own && onMoved) onMoved({at.x(), at.y()});
    return false;
}

}  // namespace dorvane
