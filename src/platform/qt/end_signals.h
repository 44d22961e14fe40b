// The ends of the program that do not come through a window: signals, the loss of the
// X connection, and the deadline that makes every end an end.
//
// SIGTERM, SIGHUP, SIGINT and SIGQUIT end the program in order: the signal handler only
// writes one byte into a socket pair; the event loop reads it and runs the handler on the
// UI thread, where saving is safe.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace dorvane {

class EndSignals final : public QObject {
  public:
    explicit EndSignals(std::function<void()> onEnd);
    ~EndSignals() override;

  private:
    std::function<void()> onEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Ends the process (status 0) `ms` after the first call, whatever holds it then: a box's
// nested loop, a start-up not yet returned. Later calls change nothing.
void ArmEndDeadline(int ms = 1500);

// Runs `save` when the process is ended by exit() from inside the toolkit, as Qt does when
// the X connection breaks; clear it (nullptr) before an ordinary return from main.
void SetSaveAtExit(std::function<void()> save);

}  // namespace dorvane
