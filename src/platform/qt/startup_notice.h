// The end of the launcher's startup notice for a start that shows no window.
//
// A menu or a panel that starts the program announces it on the X display and
// names the announcement in DESKTOP_STARTUP_ID; the desktop shows "starting"
// (a busy pointer, a taskbar entry) until the program says it is done, or for
// its own timeout. Qt says so when the clock's first window shows; a start
// that ends before (the refused second start) says it here.
//
// Implements: the freedesktop startup-notification "remove" message for the
// id, sent as _NET_STARTUP_INFO_BEGIN / _NET_STARTUP_INFO client messages of
// 20 bytes each to the root window of the default screen, from a window of our
// own made for it; the id's spaces, double quotes and backslashes escaped.
// Not: the "new" and "change" messages (a launcher's), or anything without an
// id or a connection.
#pragma once

#include <string>
#include <string_view>

struct xcb_connection_t;

namespace dorvane {

// "remove: ID=<id>", the id escaped as the protocol asks.
std::string StartupRemoveMessage(std::string_view id);

// Sends the remove message for DESKTOP_STARTUP_ID, if set, on `connection`
// (the display the program would have shown itself on) and unsets the variable.
void EndStartupNotice(xcb_connection_t* connection);

}  // namespace dorvane
