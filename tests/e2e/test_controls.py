"""The clock's own controls: the alarm switch with its LED and sound, and
dragging the clock by its face."""

import time

import harness as h
from clockcase import ClockCase


class ControlsTest(ClockCase):

    def test_switch_arms_and_disarms_and_the_led_follows(self):
        rec = self.record()
        self.start_clock(h.default_settings(Alarme="Désactivée"), at="10:42:05")
        self.assertEqual(self.control_shown("led", "Marine", "1042", "0730"), 0,
                         "the LED shows while the alarm is off")
        for step, armed in enumerate((True, False, True)):
            t = time.monotonic()
            self.click_control("switch")
            if armed:
                lit = h.poll(lambda: self.control_shown("led", "Marine", "1042", "0730") > 0.2, 1.5)
                self.assertTrue(lit, "click %d should arm the alarm and show the LED" % (step + 1))
            else:
                off = h.poll(lambda: self.control_shown("led", "Marine", "1042", "0730") == 0, 1.5)
                self.assertTrue(off, "click %d should disarm the alarm and hide the LED" % (step + 1))
            beep = h.poll(lambda: rec.first_sound(since=t), 1.5)
            self.assertIsNotNone(beep, "click %d on the switch played no switch sound" % (step + 1))
            self.settle(0.6)  # lets the short switch sound end before the next click

    def test_drag_moves_both_windows_and_shows_the_date_balloon(self):
        c = self.start_clock(h.default_settings(), at="10:42:05")
        gx, gy = self.grab_point("Marine", "1042", "0730")
        sx, sy = self.at(gx, gy)
        before = h.visible_windows()
        h.xdotool("mousemove", "--sync", sx, sy)
        h.xdotool("mousedown", 1)
        for i in range(1, 11):
            h.xdotool("mousemove", "--sync", sx + 15 * i, sy + 10 * i)
            time.sleep(0.03)  # paces the gesture like a hand
        h.xdotool("mouseup", 1)
        self.left, self.top = 450, 300
        moved = c.wait_position(450, 300, timeout=3)
        self.assertTrue(moved, "after a drag by (150, 100) the windows are at %s, expected "
                        "both at (450, 300)" % c.geometries())
        balloon = h.poll(lambda: h.visible_windows() - before - set(c.windows()), 3)
        self.assertTrue(balloon, "no balloon window appeared after the drop")
        bx, by, bw, bh = h.window_geometry(balloon.pop())
        # Its stem points at the middle of the clock's bottom edge.
        px, py = 450 + h.FACE_W // 2, 300 + h.FACE_H
        dx = max(bx - px, 0, px - (bx + bw))
        dy = max(by - py, 0, py - (by + bh))
        self.assertLessEqual(max(dx, dy), 40, "balloon at %s is far from the clock's bottom "
                             "middle %s" % ((bx, by, bw, bh), (px, py)))
        bad, first = self.wait_face("Marine", "1042", "0730")
        self.assertEqual(bad, 0, "the face after the drop: %s" % first)
        # The new place is what the close picture saves.
        self.click_control("close")
        self.assertEqual(c.wait_exit(10), 0, "close did not end the program with 0")
        saved = h.read_settings(c.settings_path)
        self.assertEqual((saved.get("Gauche"), saved.get("Haut")), ("450", "300"))
