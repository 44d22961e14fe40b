"""The clock in Wayland sessions, through Xwayland: GNOME's compositor (mutter),
KDE's (KWin) and sway, each headless, with the pointer moved and pressed
through the compositor (compositor_pointer.py). One desktop serves a class."""

import json
import os
import subprocess
import tempfile
import time

import harness as h
from clockcase import ClockCase
from compositor_pointer import for_compositor
from second_desktop import SecondDesktop

SIZE = (1280, 800)
GRAB = (100, 110)  # a window point on the opaque face, away from the controls


class _WaylandCase(ClockCase):
    compositor = None
    desktop = None
    pointer = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = SecondDesktop("--wayland", cls.compositor, "--size", "%dx%dx24" % SIZE)
        cls.desktop.start()
        try:
            cls.pointer = for_compositor(cls.compositor, SIZE)
        except Exception:
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def start_here(self, **over):
        # As a session starts it: Qt is not told which platform to use, the
        # session says it is Wayland.
        return self.start_clock(h.default_settings(**over),
                                env_over={"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland"})

    def drag_face(self, c, by):
        """Presses on the face and drags it by `by`; returns where the clock should land."""
        x, y = c.position()
        self.pointer.drag((x + GRAB[0], y + GRAB[1]), (x + GRAB[0] + by[0], y + GRAB[1] + by[1]))
        return x + by[0], y + by[1]


class _DragTests:
    """Mixed into the class of each compositor where the clock places itself."""

    def test_a_drag_follows_the_pointer_and_drops_where_released(self):
        c = self.start_here(Gauche="700", Haut="400")
        for by in [(-300, -200), (250, 120)]:
            to = self.drag_face(c, by)
            self.assertTrue(c.wait_position(*to, timeout=3),
                            "a drag by %s: the windows are at %s, expected both at %s" %
                            (by, c.geometries(), to))
        c.stop()
        saved = h.read_settings(c.settings_path)
        self.assertEqual((saved.get("Gauche"), saved.get("Haut")), tuple(map(str, to)),
                         "the place saved after the drags")


class MutterTest(_DragTests, _WaylandCase):
    compositor = "mutter"


class KWinTest(_DragTests, _WaylandCase):
    compositor = "kwin"

    def test_one_clock_one_entry_in_the_window_switcher(self):
        self.start_here()
        self.settle(0.5)  # the main window's state goes out once it is mapped
        entries = [w for w in kwin_windows(self.desktop) if w["caption"].startswith("Dorvane")
                   and not w["skipSwitcher"]]
        self.assertEqual(len(entries), 1, "KWin's switcher lists %s" % entries)


class SwayTest(_WaylandCase):
    """sway floats a fixed-size window and places it itself (centred), whatever
    place it asks for: the clock's two windows must stay one clock."""
    compositor = "sway"

    def assert_together_and_floating(self, c, what):
        self.assertTrue(h.poll(lambda: c.position() is not None, 3),
                        "%s: the windows are apart: %s" % (what, c.geometries()))
        self.settle(0.4)  # sway answers a map or a move in its own time
        self.assertIsNotNone(c.position(), "%s: the windows moved apart: %s" %
                             (what, c.geometries()))
        kinds = sorted(kind for name, kind in sway_windows() if name == "Dorvane")
        self.assertEqual(kinds, ["floating_con", "floating_con"],
                         "%s: sway holds the windows as %s" % (what, kinds))

    def test_the_two_windows_float_together(self):
        c = self.start_clock(h.default_settings(Position="Automatique"),
                             env_over={"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland"})
        self.assert_together_and_floating(c, "at start")
        x, y = c.position()
        self.pointer.click((x + GRAB[0], y + GRAB[1]))
        self.assert_together_and_floating(c, "after a click on the face")
        self.drag_face(c, (-200, -100))
        self.assert_together_and_floating(c, "after a drag")


def kwin_windows(desktop):
    """KWin's own list of its windows, by a script run inside it that prints to
    KWin's log."""
    marker = "dorvane-e2e-%d" % time.monotonic_ns()
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
        script.write("""
var list = workspace.clientList();
for (var i = 0; i < list.length; ++i)
    print("%s " + JSON.stringify({caption: list[i].caption,
                                    skipSwitcher: list[i].skipSwitcher}));
print("%s end");
""" % (marker, marker))

    def log():
        with open(os.path.join(desktop.dir, "compositor.log"), errors="replace") as f:
            return f.read()
    try:
        kwin_call("/Scripting", "org.kde.kwin.Scripting.loadScript", script.name, marker)
        kwin_call("/Scripting", "org.kde.kwin.Scripting.start")
        h.check(h.poll(lambda: marker + " end" in log(), 5), "the KWin script printed nothing")
        return [json.loads(line.split(marker + " ", 1)[1]) for line in log().splitlines()
                if marker + " {" in line]
    finally:
        os.unlink(script.name)


def kwin_call(path, method, *args):
    return h.run(["gdbus", "call", "--session", "-d", "org.kde.KWin", "-o", path, "-m", method] +
                 list(args))


def sway_windows():
    """(name, node type) of every window in sway's tree."""
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], capture_output=True,
                                     text=True, check=True).stdout)
    found = []

    def walk(node):
        if node.get("window") is not None or node.get("shell"):
            found.append((node.get("name"), node.get("type")))
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)
    walk(tree)
    return found
