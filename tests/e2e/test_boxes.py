"""The clock's message boxes: over the clock, with the text's own line breaks."""

import os
import time

import harness as h
from clockcase import ClockCase
from test_settings_file import WrappedClock, can_mount_privately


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

    def assert_over_the_clock(self, c, box, what):
        """The box stands above both of the clock's windows, as the X server stacks
        them; and a click on the box where the clock's close picture lies beneath it
        reaches the box, not the clock."""
        clock = c.windows()
        self.settle(0.5)  # the clock's own raises after a show have come through
        places = h.stacking(clock + [box])
        self.assertEqual(len(places), len(clock) + 1, "%s: windows gone: %s" % (what, places))
        below = [w for w in clock if places[w][0] > places[box][0]]
        self.assertEqual(below, [], "%s: the box (place %d) is covered by the clock's "
                         "windows %s (places %s)" % (what, places[box][0], below,
                                                      [places[w][0] for w in below]))
        left, top = c.position()
        cx, cy, cw, ch = h.CONTROLS["close"]
        px, py = left + cx + cw // 2, top + cy + ch // 2
        fx, fy, fw, fh = h.client_geometry(places[box][1])
        if fx <= px < fx + fw and fy <= py < fy + fh:
            h.click(px, py)
            self.settle(0.5)
            self.assertIsNone(c.proc.poll(), "%s: a click on the box over the close picture "
                              "ended the clock" % what)

    def test_every_box_stands_above_the_clocks_windows(self):
        # The warnings of start-up come before the clock's windows are up; the others
        # while they are.
        readonly = ["unshare", "-m", "sh", "-c", 'mount --bind "$0" "$0" && '
                    'mount -o remount,bind,ro "$0" "$0" && exec "$@"']
        starts = [("the start-up's read warning", h.default_settings(**{"Décalage": "5\\q"}),
                   None)]
        if can_mount_privately():
            # A settings folder mounted read-only: "Ooops ! Erreur d'écriture".
            starts.append(("the start-up's write warning", h.default_settings(), readonly))
        for n, (what, settings, wrapper) in enumerate(starts):
            with self.subTest(what):
                for old in self.clocks:
                    old.stop()
                h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
                folder = os.path.join(self.workdir, "start-%d" % n)
                os.makedirs(folder)
                c = WrappedClock(folder, wrapper + [os.path.join(folder, "config", "Meltrin")]
                                 if wrapper else [], settings=settings,
                                 fake_time="2026-12-14 10:42:05")
                self.clocks.append(c)
                c.start()
                boxes = h.poll(lambda: h.visible_windows("^Warning$"), 5)
                self.assertTrue(boxes, "%s: no box" % what)
                box = boxes.pop()
                if wrapper:
                    self.assertIn("could not be written", c.log(),
                                  "%s: not the write warning" % what)
                self.assert_over_the_clock(c, box, what)

        with self.subTest("a box while the clock runs, and the sound chooser"):
            for old in self.clocks:
                old.stop()
            h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
            c = self.start_clock(h.default_settings(), at="10:42:05")
            with open(os.path.join(c.config_home, "autostart"), "w") as f:
                f.write("")  # the autostart entry cannot be written
            clock_windows = set(c.windows())
            menu = self.open_menu()
            h.key("Down", "Return")  # "Launch at startup"
            h.poll(lambda: menu not in h.visible_windows(), 3)
            boxes = h.poll(lambda: h.visible_windows("^Warning$") - clock_windows, 5)
            self.assertTrue(boxes, "no warning box for the autostart entry")
            box = boxes.pop()
            self.assert_over_the_clock(c, box, "the autostart warning")
            h.key("Return")
            self.assertTrue(h.poll(lambda: box not in h.visible_windows(), 3),
                            "Return did not close the box")
            self.open_alarm_panel()
            before = h.visible_windows()
            h.click(*self.at(61 + 8, 46 + 8))  # the sound chooser picture
            chooser = h.poll(lambda: h.visible_windows() - before, 5)
            self.assertTrue(chooser, "the sound chooser did not open")
            self.assert_over_the_clock(c, max(chooser), "the sound chooser")
            h.key("Escape")
