"""One connection to an X display for driving the clock quickly: the pointer and the keys
through the XTEST extension (the same synthetic input xdotool sends, without a process per
step) and the state of the top-level windows (mapped or not, where they are)."""
import ctypes
import ctypes.util
import time

_Window = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    """Xlib's XWindowAttributes."""
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", _Window), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_IS_VIEWABLE = 2


class XSession:
    def __init__(self):
        x = ctypes.CDLL(ctypes.util.find_library("X11"))
        t = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.restype = _Window
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window),
                                 ctypes.POINTER(_Window), ctypes.POINTER(ctypes.c_void_p),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _Window,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, _Window, _Window, ctypes.c_int,
                                            ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(_Window)]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # An X error (a window gone between two requests) must not end the run.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0)
        x.XSetErrorHandler(self._handler)
        t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.c_int, ctypes.c_ulong]
        t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_ulong]
        self.x, self.t = x, t
        self.d = x.XOpenDisplay(None)
        if not self.d:
            raise RuntimeError("cannot open the X display")
        self.root = x.XDefaultRootWindow(self.d)
        self._codes = {}

    def close(self):
        if self.d:
            self.x.XCloseDisplay(self.d)
            self.d = None

    # Input: each call returns once the X server has taken the events (XSync).

    def move(self, x, y):
        self.t.XTestFakeMotionEvent(self.d, -1, int(x), int(y), 0)
        self.x.XSync(self.d, 0)

    def button(self, press, number=1):
        self.t.XTestFakeButtonEvent(self.d, number, 1 if press else 0, 0)
        self.x.XSync(self.d, 0)

    def click(self, x, y):
        self.move(x, y)
        self.button(True)
        self.button(False)

    def keys(self, *names, gap_s=0.0):
        for name in names:
            code = self._codes.get(name)
            if code is None:
                code = self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))
                if not code:
                    raise RuntimeError("no key for %s" % name)
                self._codes[name] = code
            self.t.XTestFakeKeyEvent(self.d, code, 1, 0)
            self.t.XTestFakeKeyEvent(self.d, code, 0, 0)
            self.x.XSync(self.d, 0)
            if gap_s:
                time.sleep(gap_s)

    # Window state.

    def viewable_top_levels(self):
        """Ids of the viewable children of the root window (frames, popups, menus)."""
        root, parent = _Window(), _Window()
        children, n = ctypes.c_void_p(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(n)):
            return set()
        ids = ctypes.cast(children, ctypes.POINTER(_Window))
        found = set()
        attrs = XWindowAttributes()
        for i in range(n.value):
            if (self.x.XGetWindowAttributes(self.d, ids[i], ctypes.byref(attrs))
                    and attrs.map_state == _IS_VIEWABLE):
                found.add(ids[i])
        if children:
            self.x.XFree(children)
        return found

    def position(self, wid):
        """(x, y) of a window's top-left corner on the screen."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), _Window()
        if not self.x.XTranslateCoordinates(self.d, wid, self.root, 0, 0, ctypes.byref(x),
                                            ctypes.byref(y), ctypes.byref(child)):
            return None
        return x.value, y.value

