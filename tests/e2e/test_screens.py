"""Where the clock starts when its place is automatic: the lower right corner
of the primary monitor's work area, whatever the monitors and panels."""

import time

import harness as h
from clockcase import ClockCase

# The corner placement leaves 193 + 10 pixels to the right edge and 137 + 10
# to the bottom edge of the work area.
RIGHT, BOTTOM = 203, 147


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
            ("two monitors of unequal height, the shorter right one primary with a panel "
             "at its bottom",
             [("left", 0, 0, half, H, False), ("right", half, 0, half, H - 100, True)],
             [(half, H - 127, half, 27, "bottom")], (W - RIGHT, H - 127 - BOTTOM)),
            ("two monitors, the left one primary, a panel on the right one only",
             [("left", 0, 0, half, H, True), ("right", half, 0, half, H, False)],
             [(half, H - 27, half, 27, "bottom")], (half - RIGHT, H - BOTTOM)),
        ]
        for what, monitors, panels, expected in cases:
            opened = []
            try:
                h.set_monitors(monitors)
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
                h.clear_monitors(monitors)

    def test_a_clock_at_its_corner_keeps_to_it_while_panels_come_and_go(self):
        """A session may start its panel after the clock. While the clock stands where
        the corner placement put it, it keeps to the corner of the work area; once it
        has been dragged it stays where it was dropped."""
        W, H = h.screen_size()
        grab = (100, 110)  # a point of the opaque face, away from the controls
        c = self.start_clock(h.default_settings(Position="Automatique"))
        self.assertTrue(c.wait_position(W - RIGHT, H - BOTTOM, timeout=3), c.geometries())
        steps = [
            ("a bottom panel comes", [(0, H - 27, W, 27, "bottom")],
             (W - RIGHT, H - 27 - BOTTOM)),
            ("a right panel comes instead", [(W - 40, 0, 40, H, "right")],
             (W - 40 - RIGHT, H - BOTTOM)),
            ("the panels go", [], (W - RIGHT, H - BOTTOM)),
        ]
        opened = []
        try:
            for what, panels, expected in steps:
                for p in opened:
                    p.close()
                opened = [h.Panel(*panel) for panel in panels]
                self.assertTrue(c.wait_position(*expected, timeout=3),
                                "%s: the clock is at %s, expected %s (work area %s)"
                                % (what, c.geometries(), expected, h.work_area()))
            sx, sy = W - RIGHT + grab[0], H - BOTTOM + grab[1]
            h.xdotool("mousemove", "--sync", sx, sy)
            h.xdotool("mousedown", 1)
            for i in range(1, 11):
                h.xdotool("mousemove", "--sync", sx - 30 * i, sy - 20 * i)
                time.sleep(0.03)
            h.xdotool("mouseup", 1)
            dropped = (W - RIGHT - 300, H - BOTTOM - 200)
            self.assertTrue(c.wait_position(*dropped, timeout=3), c.geometries())
            opened = [h.Panel(0, H - 27, W, 27, "bottom")]
            h.poll(lambda: h.work_area() != (0, 0, W, H), 5)
            time.sleep(1)
            self.assertEqual(c.position(), dropped, "a dragged clock was moved by a panel")
        finally:
            for p in opened:
                p.close()
