"""The clock on a screen of more device pixels per pixel: at the same physical size,
drawn from the 2 x pictures, its presses and places in the screen's pixels."""

import subprocess
import time

import harness as h
from clockcase import ClockCase


def scaled(rect, k):
    return tuple(v * k for v in rect)


class ScaleTest(ClockCase):

    def set_xft_dpi(self, dpi):
        """Sets the desktop's Xft.dpi for clocks started from now on; the resources
        as they were come back at the end of the test."""
        before = subprocess.run(["xrdb", "-query"], capture_output=True, text=True,
                                check=True).stdout
        self.addCleanup(subprocess.run, ["xrdb", "-load", "-"], input=before, text=True,
                        check=True)
        subprocess.run(["xrdb", "-merge", "-"], input="Xft.dpi: %d\n" % dpi, text=True,
                       check=True)

    def face_at_2x_mismatch(self, theme, time_hhmm, alarm_hhmm, masks):
        expected = h.compose_face(theme, time_hhmm, alarm_hhmm, scale=2)
        self.assertEqual((expected.w, expected.h), (2 * h.FACE_W, 2 * h.FACE_H))
        return h.compare(h.screenshot(), self.left, self.top,
                         expected.on_screen(h.root_colour()), masks=masks)

    def test_the_windows_take_the_screens_ratio_and_show_its_face(self):
        # (Xft.dpi, environment, ratio: 404 x 280 at 2, 303 x 210 at 1.5)
        cases = [(None, {"QT_SCALE_FACTOR": "2"}, 2), (None, {"GDK_SCALE": "2"}, 2),
                 (192, {"GDK_SCALE": "1"}, 2), (144, {}, 1.5)]
        for dpi, env, ratio in cases:
            with self.subTest(dpi=dpi, env=env):
                for c in self.clocks:
                    c.stop()
                h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
                if dpi is not None:
                    self.set_xft_dpi(dpi)
                c = self.start_clock(h.default_settings(), at="10:42:05", env_over=env)
                size = (round(h.FACE_W * ratio), round(h.FACE_H * ratio))
                for wid in c.windows():
                    g = h.window_geometry(wid)
                    self.assertEqual(g, (300, 200) + size, "window %d geometry %s" % (wid, g))
                # The face as compose-face makes it at that ratio (2 x reduced at 1.5),
                # the controls (a pixel around each, for the rounding) left out.
                expected = h.compose_face("Marine", "1042", "0730", scale=ratio)
                self.assertEqual((expected.w, expected.h), size)
                masks = [(int(x * ratio) - 1, int(y * ratio) - 1, int(w * ratio) + 3,
                          int(hh * ratio) + 3) for x, y, w, hh in h.CONTROLS.values()]
                last = [None]

                def face_shown():
                    last[0] = h.compare(h.screenshot(), 300, 200,
                                        expected.on_screen(h.root_colour()), masks=masks)
                    return last[0][0] == 0
                self.assertTrue(h.poll(face_shown, 3, interval=0.2),
                                "%d face pixels differ from compose-face --scale %s; %s"
                                % ((last[0][0], ratio, last[0][1])))

    def test_at_2x_the_face_switch_drag_and_stored_place_are_in_device_pixels(self):
        self.set_xft_dpi(192)
        controls = {name: scaled(r, 2) for name, r in h.CONTROLS.items()}
        c = self.start_clock(h.default_settings(Couleur="Pomme", Heure="06", Minutes="45"),
                             at="10:42:05")
        for wid in c.windows():
            g = h.window_geometry(wid)
            self.assertEqual(g, (300, 200, 404, 280), "window %d geometry %s" % (wid, g))
        last = [None]

        def face_shown():
            last[0] = self.face_at_2x_mismatch("Pomme", "1042", "0645", list(controls.values()))
            return last[0][0] == 0
        self.assertTrue(h.poll(face_shown, 3, interval=0.2),
                        "%d face pixels differ from compose-face --scale 2; %s" % last[0])

        # The alarm switch at its 2 x place arms the alarm: the LED shows.
        led = controls["led"]
        x, y, w, hh = controls["switch"]
        h.click(self.left + x + w // 2, self.top + y + hh // 2)
        expected = h.compose_face("Pomme", "1042", "0645", scale=2).on_screen(h.root_colour())

        def led_shown():
            bad, _ = h.compare(h.screenshot(), self.left, self.top, expected, region=led,
                               masks=[r for n, r in controls.items() if n != "led"])
            return bad > led[2] * led[3] // 4
        self.assertTrue(h.poll(led_shown, 2), "a click on the switch's 2 x place did not "
                        "show the LED")

        # A drag by (150, 100) device pixels from an opaque point of the face.
        face = h.compose_face("Pomme", "1042", "0645", scale=2)
        gx, gy = next((x, y) for y in range(face.h - 30, 30, -1) for x in range(200, 380)
                      if face.alpha(x, y) >= 240
                      and not h.in_rects(x, y, [(cx - 8, cy - 8, cw + 16, ch + 16)
                                                for cx, cy, cw, ch in controls.values()]))
        sx, sy = self.left + gx, self.top + gy
        h.xdotool("mousemove", "--sync", sx, sy)
        h.xdotool("mousedown", 1)
        for i in range(1, 11):
            h.xdotool("mousemove", "--sync", sx + 15 * i, sy + 10 * i)
            time.sleep(0.03)
        h.xdotool("mouseup", 1)
        self.assertTrue(c.wait_position(450, 300, timeout=3), "after a drag by (150, 100) the "
                        "windows are at %s, expected both at (450, 300)" % c.geometries())
        self.left, self.top = 450, 300

        # Closed with its close picture at its 2 x place, then started again: where it was.
        x, y, w, hh = controls["close"]
        h.click(self.left + x + w // 2, self.top + y + hh // 2)
        self.assertEqual(c.wait_exit(10), 0, "close did not end the program with 0")
        saved = h.read_settings(c.settings_path)
        self.assertEqual((saved.get("Gauche"), saved.get("Haut"), saved.get("Alarme")),
                         ("450", "300", "Activée"))
        again = self.start_clock(saved, at="10:42:05")
        for wid in again.windows():
            g = h.window_geometry(wid)
            self.assertEqual(g, (450, 300, 404, 280), "after the restart window %d is at %s"
                             % (wid, g))
