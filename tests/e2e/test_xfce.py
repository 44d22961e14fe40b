"""The clock on the XFCE desktop: xfwm4 compositing, and its panel along the
bottom edge. One desktop serves the whole class."""

import contextlib
import subprocess
import time

import harness as h
from clockcase import ClockCase
from second_desktop import PANEL_HEIGHT, XfceDesktop
import startup_notices

LEFT, TOP = 1077, 622  # the face's bottom right just inside the work area
GRAB = (100, 110)      # a window point on the opaque face, away from the controls


class XfceTest(ClockCase):
    desktop = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = XfceDesktop().start()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def start_here(self, **over):
        return self.start_clock(h.default_settings(Gauche=str(LEFT), Haut=str(TOP), **over))

    @contextlib.contextmanager
    def clock_for_case(self):
        """A clock for one case of a table, ended after it whatever happened."""
        c = self.start_here()
        try:
            yield c
        finally:
            c.stop()
            self.clocks.remove(c)
            h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)

    def assert_stays(self, c, where, what):
        """The windows are at `where` and still there a moment later (a window
        manager may answer late)."""
        self.assertTrue(c.wait_position(*where, timeout=3),
                        "%s: the windows are at %s, expected both at %s" %
                        (what, c.geometries(), where))
        self.settle(0.6)
        self.assertEqual(c.position(), where, "%s: the windows moved on to %s" %
                         (what, c.geometries()))
        for g in c.geometries():
            self.assertEqual(g[2:], (h.FACE_W, h.FACE_H),
                             "%s: a window was resized to %s" % (what, g[2:]))

    def assert_saved(self, c, where, what):
        saved = h.read_settings(c.settings_path)
        self.assertEqual((saved.get("Gauche"), saved.get("Haut")), tuple(map(str, where)),
                         "%s: the place saved" % what)

    # -- dragging ------------------------------------------------------------

    def test_a_drop_lands_where_the_button_was_released(self):
        cases = [
            ("over the panel and past the right and bottom edges", (100, 60)),
            ("past the top left corner", (-1100, -640)),
            ("over the panel, on the screen", (-300, 30)),
        ]
        for what, (dx, dy) in cases:
            with self.subTest(what), self.clock_for_case() as c:
                sx, sy = LEFT + GRAB[0], TOP + GRAB[1]
                h.xdotool("mousemove", "--sync", sx, sy)
                h.xdotool("mousedown", 1)
                for i in range(1, 11):
                    h.xdotool("mousemove", "--sync", sx + dx * i // 10, sy + dy * i // 10)
                    time.sleep(0.03)  # paces the gesture like a hand
                px, py = h.pointer()
                h.xdotool("mouseup", 1)
                self.assert_stays(c, (px - GRAB[0], py - GRAB[1]), "a drop %s" % what)
                c.stop()
                self.assert_saved(c, (px - GRAB[0], py - GRAB[1]), "a drop %s" % what)

    # -- placing -------------------------------------------------------------

    def test_the_automatic_place_on_a_shorter_primary_monitor_with_the_panel(self):
        """xfce4-panel states its strut from its own monitor's bottom, which on the
        shorter of two monitors reserves rows no monitor shows."""
        W, H = h.screen_size()
        half, short = W // 2, H - 100
        monitors = [("left", 0, 0, half, H, False), ("right", half, 0, half, short, True)]
        try:
            h.set_monitors(monitors)
            self.desktop.restart_panel((half, short - PANEL_HEIGHT, half, PANEL_HEIGHT))
            c = self.start_clock(h.default_settings(Position="Automatique"))
            expected = (LEFT, TOP - 100)
            self.assertTrue(c.wait_position(*expected, timeout=3),
                            "the clock is at %s, expected both windows at %s (panel at %s)" %
                            (c.geometries(), expected, self.desktop.panel_rect()))
        finally:
            h.clear_monitors(monitors)
            self.desktop.restart_panel((0, H - PANEL_HEIGHT, W, PANEL_HEIGHT))

    # -- maximising ----------------------------------------------------------

    def test_the_windows_say_they_keep_their_size(self):
        c = self.start_here()
        for wid in c.windows():
            hints = xprop_values(wid, "WM_NORMAL_HINTS")
            self.assertIn("minimum size: %d by %d" % (h.FACE_W, h.FACE_H), hints,
                          "window %d: %s" % (wid, hints))
            self.assertIn("maximum size: %d by %d" % (h.FACE_W, h.FACE_H), hints,
                          "window %d: %s" % (wid, hints))
            allowed = xprop_values(wid, "_NET_WM_ALLOWED_ACTIONS")
            for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                           "_NET_WM_ACTION_RESIZE"):
                self.assertNotIn(action, allowed, "xfwm4 allows window %d %s" % (wid, action))

    def test_maximise_requests_leave_the_clock_as_it_is(self):
        def alt_f10(c, wid):
            h.xdotool("windowactivate", "--sync", wid, check_rc=False)
            h.key("alt+F10")

        def net_wm_state(c, wid):
            h.run(["wmctrl", "-i", "-r", str(wid), "-b", "add,maximized_vert,maximized_horz"])

        def full_screen(c, wid):
            h.run(["wmctrl", "-i", "-r", str(wid), "-b", "add,fullscreen"])

        cases = [("Alt+F10", alt_f10), ("a _NET_WM_STATE maximise", net_wm_state),
                 ("a _NET_WM_STATE full screen", full_screen)]
        for what, ask in cases:
            with self.subTest(what), self.clock_for_case() as c:
                for wid in c.windows():
                    for _ in range(2):  # the second toggles back on a maximised window
                        ask(c, wid)
                        self.assert_stays(c, (LEFT, TOP), "%s on window %d" % (what, wid))
                c.stop()
                self.assert_saved(c, (LEFT, TOP), what)

    # -- starting ------------------------------------------------------------

    def test_the_startup_notice_ends_once_the_clock_shows_or_is_refused(self):
        def launch(clock, sid):
            """Announces the start as a menu does, then starts the program with the id."""
            startup_notices.send("new: ID=%s NAME=Dorvane BIN=dorvane ICON=dorvane" %
                                 startup_notices.escape(sid))
            return subprocess.Popen(clock.command(), env=dict(clock.env(), DESKTOP_STARTUP_ID=sid),
                                    cwd=self.workdir, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)

        with startup_notices.Listener() as notices:
            # The first start: ended when its windows show.
            first = h.Clock(self.workdir, settings=h.default_settings(Gauche=str(LEFT),
                                                                      Haut=str(TOP)))
            self.clocks.append(first)
            first_sid = "dorvane-e2e-first_TIME%d" % int(time.time())
            first.proc = launch(first, first_sid)
            first.wait_windows()
            self.assertTrue(h.poll(lambda: notices.removed(first_sid), 2),
                            "the first start's notice did not end once the clock showed; "
                            "messages seen: %s" % notices.texts())
            # A refused second start: ended at once, before the process ends.
            sid = "dorvane-e2e \"second\"_TIME%d" % int(time.time())
            t = time.monotonic()
            second = launch(h.Clock(self.workdir), sid)
            self.assertEqual(second.wait(10), 0, "the refused start's exit status")
            removed = h.poll(lambda: notices.removed(sid), max(0.0, t + 1.0 - time.monotonic()))
            self.assertTrue(removed, "no \"remove: ID=%s\" within 1 s of the refused start; "
                            "messages seen: %s" % (sid, notices.texts()))


def xprop_values(wid, prop):
    return h.run(["xprop", "-id", str(wid), prop], check_rc=False)
