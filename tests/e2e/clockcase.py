"""The base of every end-to-end test: a fresh folder, the clock's runs in
it, and the usual looks and gestures on the clock's windows."""

import os
import shutil
import tempfile
import time
import unittest

import harness as h

LEFT, TOP = 300, 200
TODAY = "2026-12-14"


class ClockCase(unittest.TestCase):
    """Starts clocks in a fresh folder and ends them after the test."""

    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="dorvane-e2e-")
        self.clocks = []
        self.recorder = None
        self.left, self.top = LEFT, TOP

    def tearDown(self):
        failed = self._failed()
        if failed:
            self._keep_evidence()
        for c in self.clocks:
            c.stop()
        if self.recorder:
            self.recorder.stop()
        # The next test starts on an empty desktop.
        gone = h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
        shutil.rmtree(self.workdir, ignore_errors=True)
        if not gone:
            raise h.Failure("Dorvane windows stayed on screen after the clock was ended")

    def _failed(self):
        outcome = getattr(self, "_outcome", None)
        if outcome is None:
            return False
        result = getattr(outcome, "result", None)
        if result is not None:
            return any(t is self for t, _ in result.failures + result.errors)
        errors = getattr(outcome, "errors", [])
        return any(exc for _, exc in errors)

    def _keep_evidence(self):
        out = os.path.join(h.REPO, "out", "e2e", self.id().split(".")[-1])
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out, exist_ok=True)
        try:
            h.screenshot().save(os.path.join(out, "screen.png"))
        except Exception:  # evidence is best effort
            pass
        for i, c in enumerate(self.clocks):
            with open(os.path.join(out, "dorvane-%d.log" % i), "w") as f:
                f.write(c.log())
            if os.path.exists(c.settings_path):
                shutil.copy(c.settings_path, os.path.join(out, "Dorvane-%d.conf" % i))
        self.evidence = out

    # -- starting ------------------------------------------------------------

    def start_clock(self, settings=None, at="10:42:05", wait=True, runtime_dir=None,
                    binary=None, jumpable=False, env_over=None):
        """Starts the clock (the built program, or `binary`) with these
        settings, its wall clock reading `at` on 14 December 2026, and waits
        until both windows are on screen. A jumpable clock's time can be
        moved while it runs (Clock.jump_to); env_over sets (or, with None,
        unsets) variables of its environment."""
        if settings is None:
            settings = h.default_settings()
        c = h.Clock(self.workdir, settings=settings, fake_time="%s %s" % (TODAY, at),
                    runtime_dir=runtime_dir, binary=binary, jumpable=jumpable,
                    env_over=env_over)
        self.clocks.append(c)
        c.start(wait=wait)
        if wait and settings.get("Position") == "Libre":
            self.left, self.top = int(settings["Gauche"]), int(settings["Haut"])
            self.assertTrue(c.wait_position(self.left, self.top),
                            "windows at %s, expected both at (%d, %d)" %
                            (c.geometries(), self.left, self.top))
        return c

    def record(self):
        self.recorder = h.Recorder()
        return self.recorder

    # -- looking ---------------------------------------------------------------

    def face_mismatch(self, theme, time_hhmm, alarm_hhmm, region=None, masks=None, shot=None):
        """(differing pixels, first difference) between the screen and the
        face compose-face renders, blended over the root colour."""
        expected = h.compose_face(theme, time_hhmm, alarm_hhmm).on_screen(h.root_colour())
        if masks is None:
            masks = list(h.CONTROLS.values())
        shot = shot or h.screenshot()
        return h.compare(shot, self.left, self.top, expected, masks=masks, region=region)

    def wait_face(self, theme, time_hhmm, alarm_hhmm, timeout=2.0):
        """Polls screenshots until the face matches; returns the last result."""
        last = [None]

        def matches():
            last[0] = self.face_mismatch(theme, time_hhmm, alarm_hhmm)
            return last[0][0] == 0
        h.poll(matches, timeout, interval=0.1)
        return last[0]

    def control_shown(self, name, theme, time_hhmm, alarm_hhmm, shot=None):
        """Fraction of a control's pixels that differ from the plain face.

        Where another control overlaps it (the switch covers the LED's right
        edge) that control's pixels are left out."""
        x, y, w, hh = h.CONTROLS[name]
        others = [r for n, r in h.CONTROLS.items() if n != name]
        bad, _ = self.face_mismatch(theme, time_hhmm, alarm_hhmm, region=(x, y, w, hh),
                                    masks=others, shot=shot)
        return bad / float(w * hh)

    # -- acting --------------------------------------------------------------

    def at(self, x, y):
        """Screen point of a window pixel."""
        return self.left + x, self.top + y

    def click_control(self, name, button=1):
        x, y, w, hh = h.CONTROLS[name]
        h.click(*self.at(x + w // 2, y + hh // 2), button=button)

    def open_menu(self):
        """Opens the pop-up menu from the menu picture; returns its window."""
        before = h.visible_windows()
        self.click_control("menu")
        new = h.poll(lambda: h.visible_windows() - before, 3)
        self.assertTrue(new, "no menu window appeared after a press on the menu picture")
        # The menu takes the keys once it holds the keyboard, which may come a moment
        # after its window shows; keys sent before would go to the clock.
        self.assertTrue(h.poll(h.keyboard_grabbed, 3), "the menu never took the keyboard")
        # Another window may have come meanwhile (the balloon of an earlier click on the
        # face): the menu is the one that opened at the press.
        x, y, w, hh = h.CONTROLS["menu"]
        px, py = self.at(x + w // 2, y + hh // 2)

        def distance(wid):
            g = h.window_geometry(wid)
            if g is None:
                return float("inf")
            dx = max(g[0] - px, 0, px - (g[0] + g[2]))
            dy = max(g[1] - py, 0, py - (g[1] + g[3]))
            return dx * dx + dy * dy
        opened = h.visible_windows() - before or new
        # A balloon says it is a tooltip; the menu is the nearest of the others.
        menus = [w for w in opened if "_NET_WM_WINDOW_TYPE_TOOLTIP" not in h.window_types(w)]
        return min(menus or opened, key=distance)

    def choose_theme(self, word):
        menu = self.open_menu()
        # "Screen color" is the fifth item (separators are skipped).
        h.key(*(["Down"] * 5))
        h.key("Right")
        h.key(*(["Down"] * h.THEME_MENU_INDEX[word]))
        h.key("Return")
        closed = h.poll(lambda: menu not in h.visible_windows(), 3)
        self.assertTrue(closed, "the menu stayed open after choosing a theme")

    def open_alarm_panel(self):
        menu = self.open_menu()
        h.key(*(["Down"] * 4))
        h.key("Return")
        closed = h.poll(lambda: menu not in h.visible_windows(), 3)
        self.assertTrue(closed, "the menu stayed open after choosing Alarm configuration")

    def arm_with_switch(self, theme, time_hhmm, alarm_hhmm, what=""):
        """Clicks the alarm switch of a clock whose alarm is off, once its face is drawn (as
        a user sees it before clicking), and waits for the LED to show the alarm armed."""
        lead = what + ": " if what else ""
        drawn = h.poll(lambda: self.control_shown("led", theme, time_hhmm, alarm_hhmm) == 0, 5)
        self.assertTrue(drawn, lead + "the face never showed with its LED off")
        on_top = h.poll(self.clocks[-1].controls_on_top, 5)
        self.assertTrue(on_top, lead + "the controls never stood above the face")
        self.click_control("switch")
        # A loaded machine may take a while; how fast is for the benchmarks to say.
        lit = h.poll(lambda: self.control_shown("led", theme, time_hhmm, alarm_hhmm) > 0.2, 10)
        self.assertTrue(lit, lead + "the switch did not arm the alarm")

    def set_box(self, x, y, text):
        """Replaces the text of a panel box at window point (x, y)."""
        h.click(*self.at(x, y))
        h.key("ctrl+a")
        h.type_text(text)
        h.key("Return")

    def grab_point(self, theme, time_hhmm, alarm_hhmm):
        """A window point on the opaque face, away from every control."""
        face = h.compose_face(theme, time_hhmm, alarm_hhmm)
        best = None
        for y in range(4, face.h - 4):
            for x in range(4, face.w - 4):
                if face.alpha(x, y) < 240:
                    continue
                if h.in_rects(x, y, [(cx - 4, cy - 4, cw + 8, ch + 8)
                                     for cx, cy, cw, ch in h.CONTROLS.values()]):
                    continue
                d = (x - face.w // 2) ** 2 + (y - face.h + 24) ** 2
                if best is None or d < best[0]:
                    best = (d, x, y)
        self.assertIsNotNone(best, "the face has no opaque pixel to grab")
        return best[1], best[2]

    def settle(self, seconds):
        """Lets the clock run for a while (for sound that must go on or
        stay away, never to wait for a window)."""
        time.sleep(seconds)
