"""The X desktop the clock runs on: windows (finding them, their geometry, their stacking,
closing them as the window manager would), the pointer and the keyboard through xdotool,
the compositor, panels that reserve a screen edge, RandR monitors and the work area."""

import os
import re
import signal
import subprocess

from Xlib import X, Xatom, display as xdisplay, error as xerror
from Xlib.protocol import event as xevent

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


def open_display():
    """A connection to $DISPLAY (python-xlib) whose X errors, such as a window gone
    between two requests, are left to the caller; a test fails without a display."""
    try:
        d = xdisplay.Display()
    except (xerror.DisplayError, xerror.ConnectionClosedError) as e:
        check(False, "cannot open the display %s: %s" % (os.environ.get("DISPLAY"), e))
    d.set_error_handler(lambda err, request: None)
    return d


def wm_close(wid):
    """Asks the window manager to close a window, as its close button or
    Alt+F4 would (_NET_CLOSE_WINDOW to the root window)."""
    d = open_display()
    try:
        # CurrentTime, then 2: sent by a pager or taskbar, a user's request
        ev = xevent.ClientMessage(window=d.create_resource_object("window", wid),
                                  client_type=d.intern_atom("_NET_CLOSE_WINDOW"),
                                  data=(32, [0, 2, 0, 0, 0]))
        d.screen().root.send_event(ev, event_mask=X.SubstructureRedirectMask
                                   | X.SubstructureNotifyMask)
        d.flush()
    finally:
        d.close()


def stacking(wids):
    """Where each window stands among the root window's children as the X server
    stacks them: {window: (place, holder)}, where holder is the child of the root
    that holds the window (its window manager frame, or the window itself) and
    place its index, 0 at the bottom; so it tells what covers what on screen. A
    window not found has no entry."""
    d = open_display()

    def tree(w):
        try:
            reply = d.create_resource_object("window", w).query_tree()
        except xerror.XError:  # gone meanwhile
            return None, []
        # The root window's parent is None, which python-xlib hands back as 0.
        return getattr(reply.parent, "id", reply.parent), [c.id for c in reply.children]

    try:
        root = d.screen().root.id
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
        d.close()


def override_redirect(wid):
    """True for a window the window manager does not manage (a balloon, a menu), or one
    that is gone. (Read with xwininfo: these tests' desktops are several X servers, and
    python-xlib's event tables are shared by the displays it opens in one process.)"""
    out = run(["xwininfo", "-id", str(wid)], check_rc=False)
    return "Override Redirect State: no" not in out


def window_types(wid):
    """The names in a window's _NET_WM_WINDOW_TYPE (empty when it has none or is gone)."""
    d = open_display()
    try:
        prop = d.create_resource_object("window", wid).get_full_property(
            d.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM)
        return [d.get_atom_name(a) for a in prop.value] if prop else []
    except xerror.XError:
        return []
    finally:
        d.close()


def transient_for(wid):
    """The window a window says it belongs to (WM_TRANSIENT_FOR), or None."""
    d = open_display()
    try:
        owner = d.create_resource_object("window", wid).get_wm_transient_for()
        return owner.id if owner else None
    except xerror.XError:
        return None
    finally:
        d.close()


def keyboard_grabbed():
    """True while some client holds the keyboard grab (an open pop-up menu does): the
    test's own grab then fails with AlreadyGrabbed."""
    d = open_display()
    try:
        status = d.screen().root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync,
                                               X.CurrentTime)
        if status == X.GrabSuccess:
            d.ungrab_keyboard(X.CurrentTime)
            d.sync()
        return status == X.AlreadyGrabbed
    finally:
        d.close()


class Panel:
    """A desktop panel: a dock window on the screen that reserves its edge
    (_NET_WM_STRUT_PARTIAL), as a taskbar does. It lasts until close()."""

    def __init__(self, x, y, w, h, edge):
        self.d = d = open_display()
        win = d.screen().root.create_window(x, y, w, h, 0, X.CopyFromParent,
                                            background_pixel=0x404040)
        atom = d.intern_atom
        win.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                            [atom("_NET_WM_WINDOW_TYPE_DOCK")])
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
        win.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)
        win.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut[:4])
        win.map()
        d.sync()

    def close(self):
        if self.d:
            self.d.close()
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
