"""Where the clock starts when its place is automatic: the lower right corner
of the primary monitor's work area, whatever the monitors and panels."""

import subprocess

import harness as h
from clockcase import ClockCase

# The corner placement leaves 193 + 10 pixels to the right edge and 137 + 10
# to the bottom edge of the work area.
RIGHT, BOTTOM = 203, 147


def set_monitors(monitors):
    """Splits the screen into RandR monitors: (name, x, y, w, h, primary)."""
    for name, x, y, w, hh, primary in monitors:
        output = "screen" if primary else "none"  # the output goes with the primary one
        h.run(["xrandr", "--setmonitor", ("*" if primary else "") + name,
               "%d/200x%d/150+%d+%d" % (w, hh, x, y), output])


def clear_monitors(monitors):
    for name, *_ in monitors:
        subprocess.run(["xrandr", "--delmonitor", name], capture_output=True, timeout=20)


class ScreensTest(ClockCase):

    def test_the_automatic_place_is_the_corner_of_the_primary_work_area(self):
        W, H = h.screen_size()
        half = W // 2
        two_right_primary = [("left", 0, 0, half, H, False), ("right", half, 0, half, H, True)]
        cases = [
            ("one screen, a 48 px top panel and a 27 px bottom panel", [],
             [(0, 0, W, 48, "top"), (0, H - 27, W, 27, "bottom")], (W - RIGHT, H - 27 - BOTTOM)),
            ("two monitors, the right one primary", two_right_primary, [],
             (W - RIGHT, H - BOTTOM)),
            ("two monitors, the right one primary with a top and a bottom panel",
             two_right_primary, [(half, 0, half, 48, "top"), (half, H - 27, half, 27, "bottom")],
             (W - RIGHT, H - 27 - BOTTOM)),
            ("two monitors, the left one primary, a panel on the right one only",
             [("left", 0, 0, half, H, True), ("right", half, 0, half, H, False)],
             [(half, H - 27, half, 27, "bottom")], (half - RIGHT, H - BOTTOM)),
        ]
        for what, monitors, panels, expected in cases:
            opened = []
            try:
                set_monitors(monitors)
                for x, y, w, hh, edge in panels:
                    opened.append(h.Panel(x, y, w, hh, edge))
                if panels:
                    reserved = h.poll(lambda: h.work_area() != (0, 0, W, H), 5)
                    self.assertTrue(reserved, "%s: the panels reserved nothing" % what)
                c = self.start_clock(h.default_settings(Position="Automatique"))
                placed = c.wait_position(*expected, timeout=3)
                self.assertTrue(placed, "%s: the clock is at %s, expected both windows at %s "
                                "(work area %s)" % (what, c.geometries(), expected,
                                                    h.work_area()))
                c.stop()
                h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
            finally:
                for p in opened:
                    p.close()
                clear_monitors(monitors)
