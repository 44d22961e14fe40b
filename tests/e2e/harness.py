"""Driving the real dorvane program on a private X display.

Everything here talks to real processes: the clock under faketime, xdotool
for the pointer and the keyboard, ImageMagick's import for screenshots,
parec on the null sink's monitor for sound, and compose-face for the
pixels the face must show. The desktop itself (Xvfb, openbox, picom,
PulseAudio) comes from scripts/virtual-desktop.sh.
"""

import array
import calendar
import ctypes
import ctypes.util
import io
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from PIL import Image

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

FACE_W, FACE_H = 202, 140

FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"

# Controls of the main window drawn over the face (x, y, w, h in window
# pixels). Pixels under them are not the face's.
CONTROLS = {
    "close": (154, 5, 13, 13),
    "menu": (144, 97, 12, 13),
    "switch": (33, 75, 41, 14),
    "led": (15, 65, 24, 28),
    "colon": (73, 37, 12, 32),
    "stop": (54, 96, 42, 16),
}

THEME_WORDS = ["Marine", "Pomme", "Grenadine", "Ambre", "Violette", "Anthracite"]
# Position of each theme in the "Screen color" submenu.
THEME_MENU_INDEX = {"Marine": 0, "Pomme": 1, "Grenadine": 2, "Ambre": 3, "Violette": 4,
                    "Anthracite": 5}


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(predicate, timeout, interval=0.05):
    """Calls predicate until it returns a true value or timeout seconds pass.

    Returns the last value, true or not."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def run(cmd, timeout=20, check_rc=True, env=None):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env)
    if check_rc and r.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(cmd), r.returncode, r.stderr.strip()))
    return r.stdout


# ----------------------------------------------------------------------------
# Finding the build


def find_build_file(env_name, rel):
    explicit = os.environ.get(env_name)
    if explicit:
        return explicit
    candidates = []
    for d in os.listdir(REPO):
        if d == "build" or d.startswith("build-"):
            p = os.path.join(REPO, d, rel)
            if os.path.isfile(p) and os.access(p, os.X_OK):
                candidates.append(p)
    if not candidates:
        return None
    return max(candidates, key=os.path.getmtime)


def dorvane_binary():
    return find_build_file("DORVANE_BIN", "src/platform/qt/dorvane")


def copy_program(folder):
    """Copies the program and its sound module, which the build puts beside it, into
    folder (made if needed); returns the copy's path. Its pictures and sounds are the
    caller's to add."""
    os.makedirs(folder, exist_ok=True)
    binary = shutil.copy2(dorvane_binary(), os.path.join(folder, "dorvane"))
    shutil.copy2(os.path.join(os.path.dirname(dorvane_binary()), "dorvane-sound.so"), folder)
    return binary


def compose_face_binary():
    return find_build_file("COMPOSE_FACE", "tools/compose-face")


# ----------------------------------------------------------------------------
# Settings file


SETTINGS_KEYS = ["Alarme", "Démarrage", "Position", "Haut", "Gauche", "Boucle", "Son", "Heure",
                 "Minutes", "Couleur", "Bouton", "Décalage"]


def default_settings(**over):
    s = {
        "Alarme": "Désactivée",
        "Démarrage": "Manuel",
        "Position": "Libre",
        "Haut": "200",
        "Gauche": "300",
        "Boucle": "Désactivée",
        "Son": "",
        "Heure": "07",
        "Minutes": "30",
        "Couleur": "Marine",
        "Bouton": "Affiché",
        "Décalage": "57",
    }
    s.update(over)
    return s


def write_settings(path, values):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("[Dorvane]\n")
        for k, v in values.items():
            f.write("%s=%s\n" % (k, v))


def read_settings(path):
    """Reads the [Dorvane] group of a GLib keyfile, undoing its escapes."""
    values = {}
    group = None
    with open(path, "rb") as f:
        raw = f.read()
    for raw_line in raw.split(b"\n"):
        # A comment keeps whatever bytes the user wrote (a line the clock could not read
        # stays as one); anywhere else a UnicodeDecodeError is a real fault.
        if raw_line.lstrip().startswith(b"#"):
            continue
        line = raw_line.decode("utf-8")
        if line.endswith("\r"):
            line = line[:-1]
        if not line.strip():
            continue
        if line.startswith("["):
            group = line.strip()[1:-1]
            continue
        if group != "Dorvane" or "=" not in line:
            continue
        k, v = line.split("=", 1)
        values[k.rstrip()] = _keyfile_unescape(v.lstrip())
    return values


def _keyfile_unescape(v):
    out, i = [], 0
    while i < len(v):
        c = v[i]
        if c == "\\" and i + 1 < len(v):
            n = v[i + 1]
            out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(n, "\\" + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


# ----------------------------------------------------------------------------
# X helpers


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


def screenshot():
    """The whole screen as an RGB PIL image."""
    data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
                          capture_output=True, timeout=20, check=True).stdout
    return Image.open(io.BytesIO(data)).convert("RGB")


def compositor_running():
    """True while some client owns the compositing manager selection of screen 0."""
    script = os.path.join(REPO, "scripts", "virtual-desktop.sh")
    return subprocess.run(["bash", "-c", 'source "$1" && vd_selection_owned _NET_WM_CM_S0', "_",
                           script], capture_output=True, timeout=20).returncode == 0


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
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    check(d, "cannot open the display %s" % os.environ.get("DISPLAY"))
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
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    # A window that goes away meanwhile is an X error: it must not end the tests.
    handler = _X_ERROR_HANDLER(lambda display, event: 0)
    x.XSetErrorHandler.restype = ctypes.c_void_p
    x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    check(d, "cannot open the display %s" % os.environ.get("DISPLAY"))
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
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_int, ctypes.c_ulong]
    x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    check(d, "cannot open the display %s" % os.environ.get("DISPLAY"))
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
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        X = self.x
        X.XOpenDisplay.restype = ctypes.c_void_p
        X.XDefaultRootWindow.restype = ctypes.c_ulong
        X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        X.XCreateSimpleWindow.restype = ctypes.c_ulong
        X.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        X.XInternAtom.restype = ctypes.c_ulong
        X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        X.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_void_p, ctypes.c_int]
        X.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        X.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.d = X.XOpenDisplay(None)
        check(self.d, "cannot open the display %s" % os.environ.get("DISPLAY"))
        d = self.d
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


# ----------------------------------------------------------------------------
# Expected face pixels


class Face:
    """A face as compose-face renders it: BGRA rows, premultiplied below 240."""

    def __init__(self, width, height, bgra):
        self.w, self.h, self.bgra = width, height, bgra

    def alpha(self, x, y):
        return self.bgra[(y * self.w + x) * 4 + 3]

    def _render(self, shown):
        """An RGB picture of the face, each pixel shown(r, g, b, a)."""
        img = Image.new("RGB", (self.w, self.h))
        px = img.load()
        b = self.bgra
        for y in range(self.h):
            for x in range(self.w):
                i = (y * self.w + x) * 4
                px[x, y] = shown(b[i + 2], b[i + 1], b[i], b[i + 3])
        return img

    def on_screen(self, root):
        """The face as the desktop shows it over a solid root colour.

        The window's pixels are composited as premultiplied (source plus
        background times 1 - alpha). Pixels at 240 and above keep their plain
        colour in the bitmap; the window clamps each channel to the alpha so
        the pixel stays a valid premultiplied one, and the background shows
        through by the missing alpha like everywhere else."""
        def shown(r, g, b, a):
            k = 1.0 - a / 255.0
            return tuple(min(255, int(round(min(c, a) + k * bg)))
                         for c, bg in zip((r, g, b), root))
        return self._render(shown)

    def cut_to_shape(self, root):
        """The face as the desktop shows it with no compositor: the window is
        cut to the pixels with A of 128 or more, each shown opaque in its
        plain (un-premultiplied) colour; the desktop shows everywhere else."""
        def shown(r, g, b, a):
            if a < 128:
                return root
            if a >= 240:
                return (r, g, b)
            return tuple(min(255, (c * 255 + a // 2) // a) for c in (r, g, b))
        return self._render(shown)


_face_cache = {}


def compose_face(theme, time_hhmm, alarm_hhmm):
    key_ = (theme, time_hhmm, alarm_hhmm)
    if key_ in _face_cache:
        return _face_cache[key_]
    tool = compose_face_binary()
    check(tool is not None, "compose-face is not built")
    with tempfile.TemporaryDirectory() as d:
        png, raw = os.path.join(d, "face.png"), os.path.join(d, "face.bgra")
        run([tool, "--theme", theme, "--time", time_hhmm, "--alarm", alarm_hhmm, "--out", png,
             "--raw", raw, "--assets", os.path.join(REPO, "assets")])
        with Image.open(png) as im:
            w, h = im.size
        with open(raw, "rb") as f:
            data = f.read()
    check(len(data) == w * h * 4, "compose-face raw output is %d bytes for %dx%d" % (len(data), w, h))
    face = Face(w, h, data)
    _face_cache[key_] = face
    return face


def in_rects(x, y, rects):
    return any(rx <= x < rx + rw and ry <= y < ry + rh for rx, ry, rw, rh in rects)


def compare(shot, left, top, expected, masks=(), region=None, tolerance=4):
    """Compares the screen at (left, top) with an expected RGB picture.

    Returns (number of differing pixels, first difference text or None).
    Pixels inside masks (window rectangles) are skipped; region limits the
    comparison to one rectangle of the window."""
    exp = expected.load()
    got = shot.load()
    x0, y0, w, h = region if region else (0, 0, expected.size[0], expected.size[1])
    bad, first = 0, None
    sw, sh = shot.size
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if in_rects(x, y, masks):
                continue
            sx, sy = left + x, top + y
            if not (0 <= sx < sw and 0 <= sy < sh):
                continue
            e, g = exp[x, y], got[sx, sy]
            if max(abs(a - b) for a, b in zip(e, g)) > tolerance:
                bad += 1
                if first is None:
                    first = "first difference at window (%d, %d): expected %s, screen %s" % (
                        x, y, e, g)
    return bad, first


# ----------------------------------------------------------------------------
# Sound capture


class Recorder:
    """Records the null sink's monitor as mono 16-bit samples at 48 kHz.

    The reader thread cuts the stream into 10 ms windows and keeps, per
    window, its start time, peak and zero crossings. A window's time comes
    from the arrival (time.monotonic()) of the chunk that completed it, so
    it is right to within the capture latency (20 ms) and never drifts."""

    RATE = 48000
    WINDOW = 480  # samples: 10 ms

    def __init__(self):
        self.proc = subprocess.Popen(
            ["parec", "--latency-msec=20", "-d", "dvsink.monitor", "--format=s16le",
             "--channels=1", "--rate=%d" % self.RATE, "--raw"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.stats = []  # (start time, peak, zero crossings)
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        check(poll(lambda: self.stats, 10), "parec delivered no samples within 10 s")

    def _read(self):
        fd = self.proc.stdout.fileno()
        pending = b""
        buf = array.array("h")
        per = self.WINDOW
        while True:
            data = os.read(fd, 3840)
            if not data:
                break
            now = time.monotonic()
            data = pending + data
            n = len(data) // 2 * 2
            pending = data[n:]
            a = array.array("h")
            a.frombytes(data[:n])
            buf.extend(a)
            out = []
            while len(buf) >= per:
                w = buf[:per]
                del buf[:per]
                # samples still in buf arrived with this chunk after w
                t_end = now - len(buf) / self.RATE
                peak = max(max(w), -min(w))
                zc = sum(1 for i in range(1, per) if (w[i - 1] < 0) != (w[i] < 0))
                out.append((t_end - per / self.RATE, peak, zc))
            if out:
                with self.lock:
                    self.stats.extend(out)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.thread.join(2)

    def windows(self, since=None, until=None):
        """(start time, peak, zero crossings) of each 10 ms window."""
        with self.lock:
            stats = list(self.stats)
        return [w for w in stats
                if (since is None or w[0] >= since) and (until is None or w[0] < until)]

    def first_sound(self, since=None, until=None, threshold=300):
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                return t
        return None

    def last_sound(self, since=None, until=None, threshold=300):
        last = None
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                last = t
        return last

    def longest_gap(self, since, until, threshold=300):
        """Longest stretch without sound between since and until."""
        longest, last = 0.0, since
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                longest = max(longest, t - last)
                last = t + 0.01
        return max(longest, until - last)

    def bursts(self, since, until, threshold=300, gap=0.2):
        """Start times of the sounds between since and until, a sound being
        loud windows with no silence of `gap` seconds or more inside."""
        starts, last = [], None
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                if last is None or t - last >= gap:
                    starts.append(t)
                last = t + 0.01
        return starts

    def frequency(self, since, until, threshold=300):
        """Mean frequency of the loud windows from their zero crossings."""
        zc = n = 0
        for _, peak, z in self.windows(since, until):
            if peak >= threshold:
                zc += z
                n += 1
        return zc / 2.0 / (n * self.WINDOW / self.RATE) if n else 0.0

    def covered_until(self):
        """Start time of the newest window recorded."""
        with self.lock:
            return self.stats[-1][0] if self.stats else None


def tone(path, seconds, freq, volume=0.5, rate=48000, channels=2):
    run(["sox", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", path, "synth",
         str(seconds), "sine", str(freq), "vol", str(volume)])
    return path


def midi_tone(path, seconds, note=69, program=16):
    """A General MIDI file of one note held for `seconds`, at 120 beats a minute and 96
    ticks a beat. The drawbar organ by default: it sounds as long as it is held, and
    TimGM6mb's rises to a heard level within a third of a millisecond (its church organ
    takes two)."""
    ticks = int(round(seconds * 192))
    delta = bytearray([ticks & 0x7F])
    ticks >>= 7
    while ticks:
        delta.insert(0, 0x80 | (ticks & 0x7F))
        ticks >>= 7
    track = bytes([0x00, 0xC0, program, 0x00, 0x90, note, 0x64]) + bytes(delta) + \
        bytes([0x80, note, 0x40, 0x00, 0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + (6).to_bytes(4, "big") + bytes([0, 0, 0, 1, 0, 96]))
        f.write(b"MTrk" + len(track).to_bytes(4, "big") + track)
    return path


class NullSink:
    """A second null sink of the private sound server at the given rate, for as long
    as the with-block lasts; its monitor is recorded like dvsink's."""

    def __init__(self, name, rate):
        self.name, self.rate = name, rate
        self.module = None

    def __enter__(self):
        out = run(["pactl", "load-module", "module-null-sink", "sink_name=%s" % self.name,
                   "rate=%d" % self.rate, "channels=2"])
        self.module = out.strip()
        return self

    def __exit__(self, *exc):
        if self.module:
            run(["pactl", "unload-module", self.module], check_rc=False)


class RawRecording:
    """Every sample of a sink's monitor, mono 16-bit at `rate`, into a file, from the
    start of the with-block to its end; samples() reads them back."""

    def __init__(self, sink, rate, path):
        self.sink, self.rate, self.path = sink, rate, path
        self.proc = None

    def __enter__(self):
        self.out = open(self.path, "wb")
        self.proc = subprocess.Popen(
            ["parec", "--latency-msec=20", "-d", self.sink + ".monitor", "--format=s16le",
             "--channels=1", "--rate=%d" % self.rate, "--raw"],
            stdout=self.out, stderr=subprocess.DEVNULL)
        check(poll(lambda: os.path.getsize(self.path) > 0, 10),
              "parec recorded nothing from %s within 10 s" % self.sink)
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.out.close()

    def samples(self):
        with open(self.path, "rb") as f:
            data = f.read()
        a = array.array("h")
        a.frombytes(data[:len(data) // 2 * 2])
        return a


# ----------------------------------------------------------------------------
# The clock


class Clock:
    """One run of the dorvane program with its own settings folder."""

    def __init__(self, workdir, settings=None, fake_time=None, runtime_dir=None, binary=None,
                 jumpable=False, env_over=None, prefix=None):
        self.workdir = workdir
        self.binary = binary  # None: the built program
        self.env_over = env_over or {}  # variables to set; None as a value unsets one
        self.prefix = prefix or []  # a command the program runs under (setpriv ...)
        self.config_home = os.path.join(workdir, "config")
        self.settings_path = os.path.join(self.config_home, "Meltrin", "Dorvane.conf")
        self.runtime_dir = runtime_dir or os.path.join(workdir, "run")
        os.makedirs(self.config_home, exist_ok=True)
        os.makedirs(self.runtime_dir, mode=0o700, exist_ok=True)
        if settings is not None:
            write_settings(self.settings_path, settings)
        self.fake_time = fake_time
        # A clock whose faked time the test can move while it runs (jump_to):
        # libfaketime reads the offset from this file at every reading.
        self.fake_file = os.path.join(workdir, "faketime-offset") if jumpable else None
        self._fake_ref = None  # (monotonic time, "hh:mm:ss" the clock read then)
        self.proc = None
        self.t_launch = None
        self.log_path = os.path.join(workdir, "dorvane.log")
        self.main = self.alpha = None

    def env(self):
        e = dict(os.environ)
        e.update({
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "HOME": self.workdir,
            "LANG": "en_GB.UTF-8" if _has_locale("en_GB.utf8") else "C.UTF-8",
            "LC_ALL": "",
            "QT_QPA_PLATFORM": "xcb",
        })
        e["TZ"] = "UTC"
        for k, v in self.env_over.items():
            if v is None:
                e.pop(k, None)
            else:
                e[k] = v
        if self.fake_time:
            # A fractional offset from the real clock: the fake clock runs at
            # the real pace, leaves the monotonic clock (Qt's timers) alone,
            # and reads self.fake_time at the moment of the launch.
            target = calendar.timegm(time.strptime(self.fake_time, "%Y-%m-%d %H:%M:%S"))
            offset = "%+.3f" % (target - time.time())
            if self.fake_file:
                self._write_offset(offset)
                e["FAKETIME_TIMESTAMP_FILE"] = self.fake_file
                e["FAKETIME_NO_CACHE"] = "1"
                # File times stay real: with the offset read from a file at every
                # reading, libfaketime's lock around stat() could hang a thread
                # (seen in Qt's D-Bus thread at start-up, one start in two).
                e["NO_FAKE_STAT"] = "1"
            else:
                e["FAKETIME"] = offset
            e["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
            e["LD_PRELOAD"] = FAKETIME_LIB
        return e

    def command(self):
        binary = self.binary or dorvane_binary()
        check(binary is not None, "the dorvane program is not built")
        return self.prefix + [binary]

    def start(self, wait=True):
        log = open(self.log_path, "ab")
        env = self.env()
        self.t_launch = time.monotonic()
        self.proc = subprocess.Popen(self.command(), env=env, cwd=self.workdir,
                                     stdout=log, stderr=subprocess.STDOUT)
        log.close()
        if wait:
            self.wait_windows()
        return self

    def fake_at(self, hhmmss):
        """Monotonic time at which the clock's fake wall clock reads hhmmss."""
        when, then = self._fake_ref or (self.t_launch, self.fake_time.split()[-1])
        def secs(s):
            h, m, sec = (int(v) for v in s.split(":"))
            return h * 3600 + m * 60 + sec
        return when + (secs(hhmmss) - secs(then))

    def jump_to(self, hhmmss):
        """Sets the running clock's faked wall clock to hhmmss of the same day
        at once, as a suspend or a clock set by hand would; returns the
        monotonic time of the jump. Only for a clock started jumpable."""
        check(self.fake_file is not None, "this clock was not started jumpable")
        day = self.fake_time.split()[0]
        target = calendar.timegm(time.strptime("%s %s" % (day, hhmmss), "%Y-%m-%d %H:%M:%S"))
        self._write_offset("%+.3f" % (target - time.time()))
        self._fake_ref = (time.monotonic(), hhmmss)
        return self._fake_ref[0]

    def _write_offset(self, offset):
        # Whole or not at all: the clock must never read a half-written file.
        tmp = self.fake_file + ".new"
        with open(tmp, "w") as f:
            f.write(offset)
        os.replace(tmp, self.fake_file)

    def wait_windows(self, timeout=20):
        """Waits until both "Dorvane" windows are viewable; returns their ids."""
        try:
            subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Dorvane$"],
                           capture_output=True, timeout=timeout, check=True)
        except subprocess.TimeoutExpired:
            raise Failure("no visible Dorvane window within %d s (program %s)" %
                          (timeout, self.status()))
        ids = poll(lambda: (lambda s: s if len(s) >= 2 else None)(self.windows()), 5)
        check(ids, "only one Dorvane window became visible (expected the face and the controls)")
        return ids

    def windows(self):
        pid = self.proc.pid if self.proc else None
        ids = visible_windows("^Dorvane$")
        if pid is not None:
            own = set(w for w in ids if window_pid(w) in (pid, None))
            if own:
                ids = own
        return sorted(ids)

    def position(self):
        """(x, y) shared by the two windows, or None while they differ."""
        geos = [window_geometry(w) for w in self.windows()]
        geos = [g for g in geos if g]
        if len(geos) < 2:
            return None
        xy = set((g[0], g[1]) for g in geos)
        return xy.pop() if len(xy) == 1 else None

    def geometries(self):
        return [window_geometry(w) for w in self.windows()]

    def wait_position(self, x, y, timeout=5):
        return poll(lambda: self.position() == (x, y), timeout)

    def status(self):
        if self.proc is None:
            return "not started"
        rc = self.proc.poll()
        return "running" if rc is None else "exited with %d" % rc

    def log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")[-2000:]
        except OSError:
            return ""

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        """Ends the clock by SIGTERM (an orderly end), then by force."""
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            if self.wait_exit(5) is None:
                self.proc.kill()
                self.proc.wait()


_locales = None


def _has_locale(name):
    global _locales
    if _locales is None:
        try:
            _locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
        except OSError:
            _locales = []
    return name in _locales
