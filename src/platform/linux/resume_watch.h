// Tells when the machine has woken from suspend or hibernation, without
// waiting for the clock's next tick.
//
// Implements:
//  - the login manager's PrepareForSleep signal (org.freedesktop.login1.Manager, sent by
//    org.freedesktop.login1 on the system bus, or on a bus given by its address for tests),
//    through sd-bus: PrepareForSleep(false), the machine has just resumed, calls the handler;
//  - only the current owner of org.freedesktop.login1 is heard (its unique name followed
//    through the bus daemon's NameOwnerChanged, so a restarted login manager is heard too);
//    a signal from any other client, broadcast or sent straight to the watch, is ignored;
//  - the handler runs from the GLib main context that was the thread's default when the
//    watch was made (Qt's event loop runs it on Linux), never inside the constructor;
//  - a bus that closes while watched: the watch stops (listening() becomes false), the
//    program goes on.
// Does not implement:
//  - PrepareForSleep(true) (going to sleep: nothing to do then);
//  - machines without a system bus: listening() is false; without a login manager no
//    signal ever comes; either way the clock sees the wake-up by the jump of the wall clock
//    at its next tick instead;
//  - reconnecting to a bus that closed (the ticks see the wake-up then too);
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

    // True when a bus was reached, the signal is subscribed and the bus is still open.
    bool listening() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dorvane
