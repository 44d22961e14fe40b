// The EventLoop port on Qt.
//
// Implements: run() is QApplication::exec(); end() arms the end deadline (end_signals.h) and
// calls QCoreApplication::exit(0), which ends the main loop and every nested one; posted
// calls are zero-time single shots on the application object; the lost handler runs when Qt
// ends the process by exit() from inside the toolkit, as it does when the X connection
// breaks (SetSaveAtExit).
// Not: QCoreApplication::quit(), which first asks every window to close, and the clock's
// windows answer a close request by saving and ending.
#pragma once

#include "ports/event_loop.h"

namespace dorvane {

class QtEventLoop final : public EventLoop {
  public:
    QtEventLoop() = default;
    ~QtEventLoop() override;

    void run() override;
    void end() override;
    void post(std::function<void()> call) override;
    void setLostHandler(std::function<void()> handler) override;

  private:
    bool ended_ = false;
};

}  // namespace dorvane
