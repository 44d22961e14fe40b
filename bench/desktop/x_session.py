"""One connection to an X display for driving the clock quickly: the pointer and the keys
through the XTEST extension (the same synthetic input xdotool sends, without a process per
step) and the state of the top-level windows (mapped or not, where they are)."""
import time

from Xlib import X, XK, display as xdisplay, error as xerror
from Xlib.ext import xtest


class XSession:
    def __init__(self):
        try:
            self.d = xdisplay.Display()
        except (xerror.DisplayError, xerror.ConnectionClosedError) as e:
            raise RuntimeError("cannot open the X display: %s" % e)
        # An X error (a window gone between two requests) must not end the run.
        self.d.set_error_handler(lambda err, request: None)
        self.root = self.d.screen().root
        self._codes = {}

    def close(self):
        if self.d:
            self.d.close()
            self.d = None

    # Input: each call returns once the X server has taken the events (sync).

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.d.sync()

    def button(self, press, number=1):
        xtest.fake_input(self.d, X.ButtonPress if press else X.ButtonRelease, number)
        self.d.sync()

    def click(self, x, y):
        self.move(x, y)
        self.button(True)
        self.button(False)

    def keys(self, *names, gap_s=0.0):
        for name in names:
            code = self._codes.get(name)
            if code is None:
                code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
                if not code:
                    raise RuntimeError("no key for %s" % name)
                self._codes[name] = code
            xtest.fake_input(self.d, X.KeyPress, code)
            xtest.fake_input(self.d, X.KeyRelease, code)
            self.d.sync()
            if gap_s:
                time.sleep(gap_s)

    # Window state.

    def viewable_top_levels(self):
        """Ids of the viewable children of the root window (frames, popups, menus)."""
        try:
            children = self.root.query_tree().children
        except xerror.XError:
            return set()
        found = set()
        for child in children:
            try:
                if child.get_attributes().map_state == X.IsViewable:
                    found.add(child.id)
            except xerror.XError:  # gone meanwhile
                pass
        return found

    def position(self, wid):
        """(x, y) of a window's top-left corner on the screen."""
        try:
            at = self.root.translate_coords(self.d.create_resource_object("window", wid), 0, 0)
        except xerror.XError:
            return None
        return at.x, at.y
