// SIGTERM and SIGHUP as an orderly end of the program. The signal handler only
// writes one byte into a socket pair; the event loop reads it and runs the
// handler on the UI thread, where saving is safe.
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

}  // namespace dorvane
