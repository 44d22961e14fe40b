"""The clock's own controls: the alarm switch with its LED and sound, and
dragging the clock by its face."""

import signal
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

    def test_drop_lands_where_the_button_is_released_right_after_the_last_move(self):
        c = self.start_clock(h.default_settings(), at="10:42:05")
        gx, gy = self.grab_point("Marine", "1042", "0730")
        for i, (dx, dy) in enumerate(((37, 23), (-51, 40), (64, -29), (-45, -31))):
            sx, sy = self.at(gx, gy)
            if h.pointer() != (sx, sy):  # after a drop the pointer is there already
                h.xdotool("mousemove", "--sync", sx, sy)
            h.xdotool("mousedown", 1)
            h.xdotool("mousemove", "--sync", sx + dx // 2, sy + dy // 2)
            time.sleep(0.05)
            # The last move and the release in one go, a millisecond apart.
            h.xdotool("mousemove", "--sync", sx + dx, sy + dy, "mouseup", 1)
            self.left, self.top = self.left + dx, self.top + dy
            landed = c.wait_position(self.left, self.top, timeout=3)
            self.assertTrue(landed, "drop %d: the windows are at %s, expected both at (%d, %d)" %
                            (i + 1, c.geometries(), self.left, self.top))
            self.settle(0.3)

    def test_a_press_handled_late_still_keeps_the_grabbed_point_under_the_pointer(self):
        c = self.start_clock(h.default_settings(), at="10:42:05")
        gx, gy = self.grab_point("Marine", "1042", "0730")
        sx, sy = self.at(gx, gy)
        # The clock is kept busy (SIGSTOP) while the press and the first moves happen.
        h.xdotool("mousemove", "--sync", sx, sy)
        c.proc.send_signal(signal.SIGSTOP)
        try:
            h.xdotool("mousedown", 1)
            h.xdotool("mousemove", "--sync", sx + 40, sy + 30)
        finally:
            c.proc.send_signal(signal.SIGCONT)
        time.sleep(0.3)
        h.xdotool("mousemove", "--sync", sx + 80, sy + 50)
        time.sleep(0.1)
        h.xdotool("mouseup", 1)
        self.left, self.top = self.left + 80, self.top + 50
        landed = c.wait_position(self.left, self.top, timeout=3)
        self.assertTrue(landed, "the windows are at %s, expected both at (%d, %d)" %
                        (c.geometries(), self.left, self.top))

    def test_a_window_manager_move_of_either_window_moves_the_whole_clock(self):
        c = self.start_clock(h.default_settings(), at="10:42:05")
        gx, gy = self.grab_point("Marine", "1042", "0730")
        sx, sw, _, _ = h.CONTROLS["switch"]
        sy = h.CONTROLS["switch"][1] + h.CONTROLS["switch"][3] // 2
        sx = sx + sw // 2
        # Alt+drag (the window manager's move) on the face, then on a control.
        for what, (px, py), (dx, dy) in (("the face", (gx, gy), (120, 90)),
                                         ("the alarm switch", (sx, sy), (-70, 60))):
            x0, y0 = self.at(px, py)
            h.xdotool("mousemove", "--sync", x0, y0)
            h.xdotool("keydown", "alt")
            h.xdotool("mousedown", 1)
            for i in range(1, 6):
                h.xdotool("mousemove", "--sync", x0 + dx * i // 5, y0 + dy * i // 5)
                time.sleep(0.03)
            h.xdotool("mouseup", 1)
            h.xdotool("keyup", "alt")
            self.left, self.top = self.left + dx, self.top + dy
            together = c.wait_position(self.left, self.top, timeout=3)
            self.assertTrue(together, "after an Alt+drag of %s by (%d, %d) the windows are at "
                            "%s, expected both at (%d, %d)" % (what, dx, dy, c.geometries(),
                                                               self.left, self.top))
        # A plain click then leaves the clock where it is seen.
        h.click(*self.at(gx, gy))
        self.settle(0.5)
        self.assertEqual(c.position(), (self.left, self.top),
                         "a click after the moves put the clock at %s" % c.geometries())
        bad, first = self.wait_face("Marine", "1042", "0730")
        self.assertEqual(bad, 0, "the face after the moves: %s" % first)
        self.click_control("close")
        self.assertEqual(c.wait_exit(10), 0, "close did not end the program with 0")
        saved = h.read_settings(c.settings_path)
        self.assertEqual((saved.get("Gauche"), saved.get("Haut")),
                         (str(self.left), str(self.top)))

    def test_the_date_balloon_never_covers_the_clock_and_hints_stay(self):
        # The first start's corner leaves no room below the clock.
        c = self.start_clock(h.default_settings(Position="Automatique"), at="10:42:05")
        self.left, self.top = c.position()
        W, H = h.screen_size()
        self.assertGreater(self.top + h.FACE_H + 40, H, "the corner leaves room below")
        before = h.visible_windows()
        gx, gy = self.grab_point("Marine", "1042", "0730")
        h.click(*self.at(gx, gy))
        clock = (self.left, self.top, h.FACE_W, h.FACE_H)

        def new_windows():
            return set(w for w in h.visible_windows() - before - set(c.windows())
                       if h.window_geometry(w) not in (None, clock))
        balloon = h.poll(new_windows, 3)
        self.assertTrue(balloon, "no balloon window appeared after the click")
        bx, by, bw, bh = h.window_geometry(balloon.pop())
        overlap = (bx < clock[0] + clock[2] and clock[0] < bx + bw and
                   by < clock[1] + clock[3] and clock[1] < by + bh)
        self.assertFalse(overlap, "the balloon %s covers the clock %s" % ((bx, by, bw, bh), clock))
        gap = max(clock[0] - (bx + bw), bx - (clock[0] + clock[2]),
                  clock[1] - (by + bh), by - (clock[1] + clock[3]))
        self.assertLessEqual(gap, 1, "the balloon %s does not point at the clock %s" %
                             ((bx, by, bw, bh), clock))
        self.assertTrue(0 <= bx and bx + bw <= W and 0 <= by and by + bh <= H,
                        "the balloon %s leaves the screen" % ((bx, by, bw, bh),))

        # A hint stays while the pointer rests on its control.
        h.poll(lambda: not new_windows(), 7)
        before = h.visible_windows()
        x, y, w, hh = h.CONTROLS["close"]
        h.xdotool("mousemove", "--sync", *self.at(x + w // 2, y + hh // 2))
        hint = h.poll(new_windows, 4)
        self.assertTrue(hint, "no hint balloon over the close picture")
        self.settle(3.5)
        self.assertTrue(hint <= h.visible_windows(), "the hint vanished while the pointer rested")
        h.xdotool("mousemove", "--sync", self.left - 40, self.top - 40)
        gone = h.poll(lambda: not (hint & h.visible_windows()), 3)
        self.assertTrue(gone, "the hint stayed after the pointer left")
