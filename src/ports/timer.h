// Port: the one-second timer. Ticks are handed to the UI thread, never overlap
// any other handler, come once in every wall-clock second (never less than
// 900 ms apart) and go on inside modal loops.
#pragma once

#include <functional>

namespace dorvane {

class SecondTimer {
  public:
    virtual ~SecondTimer() = default;
    SecondTimer() = default;
    SecondTimer(const SecondTimer&) = delete;
    SecondTimer& operator=(const SecondTimer&) = delete;

    // Starts calling the handler once a second on the UI thread.
    virtual void start(std::function<void()> onTick) = 0;
    // Stops the ticks.
    virtual void stop() = 0;
};

}  // namespace dorvane
