// Whether the clock has an X display to show itself on, asked before Qt starts
// (Qt's xcb platform aborts the program when it finds none).
//
// Implements: DISPLAY must name an X server that accepts a connection,
// whatever Qt platform the session names (the clock always runs on xcb). A display that is named
// but does not answer yet (a session's autostart can run before the X server is ready) is asked
// again for a few seconds; a missing DISPLAY (only WAYLAND_DISPLAY, or nothing) is answered at
// once. The answer carries one line for the user, or the connection that answered, held until Qt
// has its own (an X server with no client left resets itself and refuses connections meanwhile).
// Not: choosing another display, or Wayland without XWayland.
#pragma once

#include <memory>
#include <string>

struct xcb_connection_t;

namespace dorvane {

struct DisplayCheck {
    bool ok = true;
    std::string problem;  // one line when not ok
    // The connection that answered; reset() once Qt has connected.
    std::shared_ptr<xcb_connection_t> held;
};

// How long a named display that does not answer is waited for.
inline constexpr int kDisplayWaitMs = 5000;

DisplayCheck CheckDisplay(int waitMs = kDisplayWaitMs);

}  // namespace dorvane
