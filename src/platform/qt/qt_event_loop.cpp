/*
 * Runs and ends Qt's main loop and keeps a flag for an end that comes before run(), since
 * QCoreApplication::exit() does nothing to a loop that has not started.
 */
#include "platform/qt/qt_event_loop.h"

#include <QApplication>
#include <QTimer>

#include "platform/qt/end_signals.h"

namespace dorvane {

QtEventLoop::~QtEventLoop() {
    SetSaveAtExit(nullptr);
}

void QtEventLoop::run() {
    if (ended_) return;
    QApplication::exec();
}

void QtEventLoop::end() {
    ended_ = true;
    ArmEndDeadline();  // whatever box is open, the process ends
    QCoreApplication::exit(0);
}

void QtEventLoop::post(std::function<void()> call) {
    // Even at zero time the call waits for the loop, so it does not run inside post() itself.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(call));
}

void QtEventLoop::setLostHandler(std::function<void()> handler) {
    SetSaveAtExit(std::move(handler));
}

}  // namespace dorvane
