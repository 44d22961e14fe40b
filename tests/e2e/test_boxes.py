"""The clock's message boxes: over the clock, with the text's own line breaks."""

import os
import time

import harness as h
from clockcase import ClockCase


def text_lines(shot, rect):
    """Bands of rows with dark (text) pixels in a box, above its button row and
    right of its icon."""
    x, y, w, hh = rect
    px = shot.load()
    bands, inside = 0, False
    for row in range(y + 4, y + hh - 40):
        dark = any(max(px[col, row]) < 90 for col in range(x + 64, x + w - 8))
        if dark and not inside:
            bands += 1
        inside = dark
    return bands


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
        bx, by, bw, bh = h.client_geometry(box)
        # Two lines of text, each as written: two bands of dark text pixels above the button.
        counts = []
        h.poll(lambda: counts.append(text_lines(h.screenshot(), (bx, by, bw, bh))) or
               counts[-1] == 2, 2, interval=0.2)  # until it has been painted
        lines = counts[-1]
        self.assertEqual(lines, 2, "the box %s shows its text on %d lines" %
                         ((bx, by, bw, bh), lines))
        cx, cy = self.left + h.FACE_W // 2, self.top + h.FACE_H // 2
        self.assertLessEqual(abs(bx + bw // 2 - cx), 3,
                             "the box at %s is not centred on the clock at %s" %
                             ((bx, by, bw, bh), (self.left, self.top)))
        self.assertLessEqual(abs(by + bh // 2 - cy), 3,
                             "the box at %s is not centred on the clock at %s" %
                             ((bx, by, bw, bh), (self.left, self.top)))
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
