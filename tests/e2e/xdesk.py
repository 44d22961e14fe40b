"""The X desktop the clock runs on: windows (finding them, their geometry, their stacking,
closing them as the window manager would), the pointer and the keyboard through xdotool,
the compositor, panels that reserve a screen edge, RandR monitors and the work area."""

import ctypes
import ctypes.util
import os
import re
import signal
import subprocess

from build import REPO
from checks import check, poll, run


def xdotool(*args, timeout=20, check_rc=True):
    return run(["xdotool"] + [str(a) for a in args], timeout=timeout, check_rc=check_rc)


def visible_windows(name_regex=None):
    """Ids of the viewable windows, by name when name_regex is given."""
    if name_regex is not None:
        out = xdotool("search", "--onlyvisible", "--name", name_regex, check_rc=False)
        return set(int(w) for w in out.split())
    ids = set()
    for kind in ("--name", "--class", "--classname"):
        out = xdotool("search", "--onlyvisible", kind, "", check_rc=False)
        ids.update(int(w) for w in out.split())
    return ids


def window_geometry(wid):
    """(x, y, w, h) of a window in root coordinates."""
    out = xdotool("getwindowgeometry", "--shell", wid, check_rc=False)
    d = dict(line.split("=", 1) for line in out.split() if "=" in line)
    if "X" not in d:
        return None
    return int(d["X"]), int(d["Y"]), int(d["WIDTH"]), int(d["HEIGHT"])


def client_geometry(wid):
    """(x, y, w, h) of a window's own area on the screen, without the window
    manager's frame (xwininfo's absolute corner)."""
    out = run(["xwininfo", "-id", str(wid)], check_rc=False)
    d = {}
    for key, name in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                      ("w", "Width"), ("h", "Height")):
        m = re.search(r"%s:\s*(-?\d+)" % name, out)
        if not m:
            return None
        d[key] = int(m.group(1))
    return d["x"], d["y"], d["w"], d["h"]


def window_pid(wid):
    out = xdotool("getwindowpid", wid, check_rc=False).strip()
    return int(out) if out.isdigit() else None


def compositor_running():
    """True while some client owns the compositing manager selection of screen 0."""
    script = os.path.join(REPO, "scripts", "virtual-desktop.sh")
    return subprocess.run(["bash", "-c", 'source "$1" && vd_selection_owned _NET_WM_CM_S0', "_",
                           script], capture_output=True, timeout=20).returncode == 0


def xlib():
    """libX11 with the prototypes of the calls the tests and benches make; a fresh
    handle each time, so no caller's settings reach another's."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSetErrorHandler.restype = ctypes.c_void_p
    x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_int, ctypes.c_ulong]
    x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_void_p, ctypes.c_int]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    return x


def open_display(x):
    """A connection to $DISPLAY through x (from xlib()); a test fails without one."""
    d = x.XOpenDisplay(None)
    check(d, "cannot open the display %s" % os.environ.get("DISPLAY"))
    return d


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def wm_close(wid):
    """Asks the window manager to close a window, as its close button or
    Alt+F4 would (_NET_CLOSE_WINDOW to the root window)."""
    x = xlib()
    d = open_display(x)
    try:
        ev = _XEvent()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = wid
        ev.xclient.message_type = x.XInternAtom(d, b"_NET_CLOSE_WINDOW", 0)
        ev.xclient.format = 32
        ev.xclient.l[0] = 0  # CurrentTime
        ev.xclient.l[1] = 2  # sent by a pager or taskbar: a user's request
        mask = (1 << 20) | (1 << 19)  # SubstructureRedirect | SubstructureNotify
        check(x.XSendEvent(d, x.XDefaultRootWindow(d), 0, mask, ctypes.byref(ev)),
              "XSendEvent failed")
        x.XFlush(d)
    finally:
        x.XCloseDisplay(d)


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def stacking(wids):
    """Where each window stands among the root window's children as the X server
    stacks them: {window: (place, holder)}, where holder is the child of the root
    that holds the window (its window manager frame, or the window itself) and
    place its index, 0 at the bottom; so it tells what covers what on screen. A
    window not found has no entry."""
    x = xlib()
    # A window that goes away meanwhile is an X error: it must not end the tests.
    handler = _X_ERROR_HANDLER(lambda display, event: 0)
    d = open_display(x)
    before = x.XSetErrorHandler(ctypes.cast(handler, ctypes.c_void_p))

    def tree(w):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not x.XQueryTree(d, w, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(n)):
            return None, []
        kids = [children[i] for i in range(n.value)]
        if children:
            x.XFree(children)
        return parent.value, kids

    try:
        root = x.XDefaultRootWindow(d)
        _, order = tree(root)  # bottom to top
        places = {}
        for wid in wids:
            w = wid
            while w:
                parent, _ = tree(w)
                if parent is None:
                    break
                if parent == root:
                    places[wid] = (order.index(w), w)
                    break
                w = parent
        return places
    finally:
        x.XCloseDisplay(d)
        x.XSetErrorHandler(before)


def keyboard_grabbed():
    """True while some client holds the keyboard grab (an open pop-up menu does): the
    test's own grab then fails with AlreadyGrabbed."""
    x = xlib()
    d = open_display(x)
    try:
        # GrabModeAsync for both, CurrentTime; 0 is GrabSuccess, 1 AlreadyGrabbed.
        status = x.XGrabKeyboard(d, x.XDefaultRootWindow(d), 0, 1, 1, 0)
        if status == 0:
            x.XUngrabKeyboard(d, 0)
        return status == 1
    finally:
        x.XCloseDisplay(d)


class Panel:
    """A desktop panel: a dock window on the screen that reserves its edge
    (_NET_WM_STRUT_PARTIAL), as a taskbar does. It lasts until close()."""

    def __init__(self, x, y, w, h, edge):
        self.x = X = xlib()
        self.d = d = open_display(X)
        win = X.XCreateSimpleWindow(d, X.XDefaultRootWindow(d), x, y, w, h, 0, 0, 0x404040)
        atom = lambda name: X.XInternAtom(d, name.encode(), 0)
        cardinal, atom_type = 6, 4  # XA_CARDINAL, XA_ATOM
        kind = (ctypes.c_long * 1)(atom("_NET_WM_WINDOW_TYPE_DOCK"))
        X.XChangeProperty(d, win, atom("_NET_WM_WINDOW_TYPE"), atom_type, 32, 0, kind, 1)
        # left, right, top, bottom, then the start and end of each along its edge
        strut = [0] * 12
        index = {"left": 0, "right": 1, "top": 2, "bottom": 3}[edge]
        strut[index] = w if edge in ("left", "right") else h
        if edge in ("left", "right"):
            strut[4 + 2 * index], strut[5 + 2 * index] = y, y + h - 1
        else:
            strut[4 + 2 * index], strut[5 + 2 * index] = x, x + w - 1
        # The reserved space counts from the root window's edge.
        root_w, root_h = screen_size()
        if edge == "right":
            strut[1] = root_w - x
        if edge == "bottom":
            strut[3] = root_h - y
        partial = (ctypes.c_long * 12)(*strut)
        X.XChangeProperty(d, win, atom("_NET_WM_STRUT_PARTIAL"), cardinal, 32, 0, partial, 12)
        X.XChangeProperty(d, win, atom("_NET_WM_STRUT"), cardinal, 32, 0, partial, 4)
        X.XMapWindow(d, win)
        X.XSync(d, 0)

    def close(self):
        if self.d:
            self.x.XCloseDisplay(self.d)
            self.d = None


def screen_size():
    """(width, height) of the root window (xdotool's display geometry is the primary
    monitor's once RandR monitors split the screen)."""
    out = run(["xwininfo", "-root"])
    w = re.search(r"Width:\s*(\d+)", out).group(1)
    h = re.search(r"Height:\s*(\d+)", out).group(1)
    return int(w), int(h)


def set_monitors(monitors):
    """Splits the screen into RandR monitors: (name, x, y, w, h, primary)."""
    for name, x, y, w, hh, primary in monitors:
        output = "screen" if primary else "none"  # the output goes with the primary one
        run(["xrandr", "--setmonitor", ("*" if primary else "") + name,
             "%d/200x%d/150+%d+%d" % (w, hh, x, y), output])


def clear_monitors(monitors):
    for name, *_ in monitors:
        subprocess.run(["xrandr", "--delmonitor", name], capture_output=True, timeout=20)


def work_area():
    """_NET_WORKAREA of the first desktop as (x, y, w, h), or None."""
    out = run(["xprop", "-root", "_NET_WORKAREA"], check_rc=False)
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    return tuple(int(v) for v in m.groups()) if m else None


def stop_compositor():
    """Ends the private desktop's compositor (started by virtual-desktop.sh)."""
    pid = int(os.environ.get("VD_PICOM_PID") or 0)
    check(pid > 0, "the private desktop runs no compositor of its own (VD_PICOM_PID)")
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    check(poll(lambda: not compositor_running(), 5), "the compositor did not stop")


def start_compositor():
    """Starts a compositor like virtual-desktop.sh does. It ends with the X server."""
    proc = subprocess.Popen(["picom", "--config", "/dev/null", "--backend", "xrender",
                             "--no-fading-openclose"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    os.environ["VD_PICOM_PID"] = str(proc.pid)
    check(poll(compositor_running, 10), "the compositor did not start again")


def pointer():
    """(x, y) of the pointer on the screen."""
    out = xdotool("getmouselocation", "--shell")
    d = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(d["X"]), int(d["Y"])


def click(x, y, button=1):
    # "mousemove --sync" waits for the pointer to move, so it would wait for
    # its timeout when the pointer is already there (a second click in place).
    if pointer() != (x, y):
        xdotool("mousemove", "--sync", x, y)
    xdotool("click", button)


def key(*keys):
    xdotool("key", "--delay", "60", *keys)


def type_text(text):
    xdotool("type", "--delay", "60", text)


def root_colour():
    c = os.environ.get("VD_ROOT_COLOUR", "#3a6ea5").lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))
