// Port: the desktop's event loop, which serves every event of the program on the UI
// thread (the message loop on Windows, Qt's on Linux).
#pragma once

#include <functional>

namespace dorvane {

class EventLoop {
  public:
    virtual ~EventLoop() = default;
    EventLoop() = default;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Serves events until end() is called, then returns; at once when end() came before.
    virtual void run() = 0;
    // Makes run() return, and every nested loop (a box's) with it; returns at once. From
    // then on the process ends within a short time whatever still holds it.
    virtual void end() = 0;
    // Runs the call on the UI thread once the events already queued have been served.
    virtual void post(std::function<void()> call) = 0;
    // Who is told when the desktop goes away under the program (the display is lost) and
    // the process ends without run() returning; empty: nobody.
    virtual void setLostHandler(std::function<void()> handler) = 0;
};

}  // namespace dorvane
