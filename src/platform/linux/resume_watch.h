// Tells when the machine has woken from suspend or hibernation, without
// waiting for the clock's next tick.
//
// Implements:
//  - the login manager's PrepareForSleep signal (org.freedesktop.login1.Manager, sent by
//    org.freedesktop.login1 on the system bus, or on a bus given by its address for tests):
//    PrepareForSleep(false), the machine has just resumed, calls the handler;
//  - the handler runs from the GLib main context that was the thread's default when the
//    watch was made (Qt's event loop runs it on Linux), never inside the constructor.
// Does not implement:
//  - PrepareForSleep(true) (going to sleep: nothing to do then);
//  - machines without a system bus or without a login manager: listening() is false or no
//    signal ever comes, and the clock sees the wake-up by the jump of the wall clock at its
//    next tick instead;
//  - a wall clock set by hand or by NTP (the next tick sees that jump too).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dorvane {

class ResumeWatch final {
  public:
    // Listens on the system bus.
    explicit ResumeWatch(std::function<void()> onResume);
    // Listens on the bus at this D-Bus address (for tests).
    ResumeWatch(std::function<void()> onResume, const std::string& busAddress);
    ~ResumeWatch();
    ResumeWatch(const ResumeWatch&) = delete;
    ResumeWatch& operator=(const ResumeWatch&) = delete;

    // True when a bus was reached and the signal is subscribed.
    bool listening() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dorvane
