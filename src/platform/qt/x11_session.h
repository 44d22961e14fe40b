// Direct X11 requests the clock needs beyond what Qt offers, through Qt's own
// xcb connection.
//
// Implements: compositor presence (_NET_WM_CM_Sn owner), the pointer and
// button state read from the X server, where a window really stands on the root window, the strips
// panels reserve (struts), no background for a window, the _NET_WM_STATE skip-taskbar and
// skip-pager states of a top-level window, WM_TRANSIENT_FOR. Not: anything when the platform is not
// xcb (offscreen, Wayland): each call then answers "unknown" (std::nullopt / false) and the callers
// fall back to Qt.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "app/work_area.h"

class QWidget;

namespace dorvane::x11 {

// True when Qt runs on the xcb platform and its connection is there.
bool Available();

// True when a compositing manager owns _NET_WM_CM_Sn of the default screen.
bool HasCompositor();

// The number of the first event of the named extension ("XFIXES"), when the server has it.
std::optional<int> ExtensionFirstEvent(const char* name);

struct PointerState {
    int x = 0;
    int y = 0;
    bool leftDown = false;
};

// The pointer position on the root window and the left button, asked from the server.
std::optional<PointerState> QueryPointer();

// The top-left of `window` on the root window, asked from the server (not Qt's last
// notice of it); nothing when the window has no X window yet or off X11.
std::optional<std::pair<int, int>> WindowOrigin(QWidget* window);

// The strips the panels reserve (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT, of the
// windows in _NET_CLIENT_LIST), in root coordinates; nothing off X11.
std::optional<std::vector<ReservedStrip>> ReservedStrips();

// Makes `window` a transient of `owner` (WM_TRANSIENT_FOR), so the window
// manager keeps it above its owner. Qt sets this only for dialogs and tools.
void SetTransientFor(QWidget* window, QWidget* owner);

// Gives the X window no background, so that the X server paints nothing where it
// shows more of the window (a grown shape): the last content stays until repainted.
void KeepContentOnExpose(QWidget* window);

// Adds or removes _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on a
// mapped top-level window (a client message to the root window, as EWMH asks).
void SetSkipTaskbar(QWidget* window, bool skip);
// Keeps a mapped top-level window out of the window switcher (Alt+Tab) of window
// managers that tell it apart from the taskbar (KWin: _KDE_NET_WM_STATE_SKIP_SWITCHER).
void SetSkipSwitcher(QWidget* window);

}  // namespace dorvane::x11
