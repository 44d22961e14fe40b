"""The clock's message boxes: over the clock, with the text's own line breaks."""

import os
import time

import harness as h
from clockcase import ClockCase


class BoxesTest(ClockCase):

    def test_the_run_key_warning_opens_over_the_clock_with_its_own_line_breaks(self):
        c = self.start_clock(h.default_settings(Gauche="150", Haut="120"), at="10:42:05")
        # The autostart folder is a plain file: the entry cannot be written.
        with open(os.path.join(c.config_home, "autostart"), "w") as f:
            f.write("")
        rec = self.record()
        clock_windows = set(c.windows())
        menu = self.open_menu()
        h.key("Down", "Return")  # "Launch at startup"
        h.poll(lambda: menu not in h.visible_windows(), 3)
        boxes = h.poll(lambda: h.visible_windows("^Warning$") - clock_windows, 5)
        self.assertTrue(boxes, "no warning box appeared")
        box = boxes.pop()
        bx, by, bw, bh = h.window_geometry(box)
        cx, cy = self.left + h.FACE_W // 2, self.top + h.FACE_H // 2
        self.assertLessEqual(abs(bx + bw // 2 - cx), 3,
                             "the box at %s is not centred on the clock at %s" %
                             ((bx, by, bw, bh), (self.left, self.top)))
        # The window manager's title bar lies above the box's own rectangle.
        self.assertLessEqual(abs(by + bh // 2 - cy), 30,
                             "the box at %s is not centred on the clock at %s" %
                             ((bx, by, bw, bh), (self.left, self.top)))
        # Two lines of text, each as written: much wider than high.
        self.assertGreater(bw, 2.5 * bh, "the box %dx%d wraps its text" % (bw, bh))
        h.key("Return")
        closed = h.poll(lambda: box not in h.visible_windows(), 3)
        self.assertTrue(closed, "Return did not close the box")
        # An error beep before the box, an information beep after it.
        t = time.monotonic()
        self.assertTrue(h.poll(lambda: rec.first_sound(since=t - 0.2), 2),
                        "no information beep after the box")

    def test_launch_at_startup_sounds_two_separate_information_beeps(self):
        c = self.start_clock(h.default_settings(Démarrage="Manuel"), at="10:42:05")
        rec = self.record()
        menu = self.open_menu()
        t = time.monotonic()
        h.key("Down", "Return")  # "Launch at startup", switched on
        h.poll(lambda: menu not in h.visible_windows(), 3)
        self.settle(1.5)
        self.assertTrue(os.path.exists(os.path.join(c.config_home, "autostart",
                                                    "dorvane.desktop")),
                        "no autostart entry was written")
        beeps = rec.bursts(t, time.monotonic(), gap=0.04)
        self.assertEqual(len(beeps), 2, "expected two beeps, heard %d at %s" %
                         (len(beeps), [round(b - t, 2) for b in beeps]))
