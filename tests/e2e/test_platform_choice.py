"""The clock runs on X11 whatever Qt platform the session names: a session
that asks for Wayland (or any other platform) gets the clock on its X display,
or one line and exit 1 when there is none."""

import subprocess
import time

import harness as h
from clockcase import ClockCase


class PlatformChoiceTest(ClockCase):

    def test_the_clock_runs_on_x11_whatever_platform_the_session_names(self):
        for platform in ("wayland", "wayland-egl", "offscreen", "minimal"):
            with self.subTest(platform):
                c = h.Clock(self.workdir, settings=h.default_settings(), fake_time=None,
                            env_over={"QT_QPA_PLATFORM": platform,
                                      "WAYLAND_DISPLAY": "wayland-dorvane-none"})
                c.start(wait=False)
                try:
                    shown = h.poll(lambda: len(c.windows()) >= 2 or c.proc.poll() is not None,
                                   20)
                    self.assertTrue(shown and c.proc.poll() is None,
                                    "QT_QPA_PLATFORM=%s: no clock on the X display (program "
                                    "%s): %s" % (platform, c.status(), c.log()))
                    self.assertTrue(c.wait_position(300, 200), "QT_QPA_PLATFORM=%s: windows at "
                                    "%s" % (platform, c.geometries()))
                finally:
                    c.stop()
                saved = h.read_settings(c.settings_path)
                self.assertEqual((saved.get("Gauche"), saved.get("Haut")), ("300", "200"),
                                 "QT_QPA_PLATFORM=%s: the place saved" % platform)

    def test_a_wayland_session_without_x_display_is_one_line_and_exit_1(self):
        for platform in ("wayland", "xcb", None):
            with self.subTest(str(platform)):
                c = h.Clock(self.workdir, env_over={"QT_QPA_PLATFORM": platform,
                                                    "DISPLAY": None,
                                                    "WAYLAND_DISPLAY": "wayland-0"})
                t = time.monotonic()
                r = subprocess.run(c.command(), env=c.env(), cwd=self.workdir,
                                   capture_output=True, text=True, timeout=20)
                lines = [line for line in r.stderr.splitlines() if line.strip()]
                self.assertEqual((r.returncode, len(lines)), (1, 1),
                                 "QT_QPA_PLATFORM=%s: exit %d, output %r" %
                                 (platform, r.returncode, r.stderr))
                self.assertIn("display", lines[0].lower())
                self.assertLess(time.monotonic() - t, 3.0)
