"""The clock as its Debian package installs it, and the date chime wherever the
clock is started from.

scripts/test-package.sh installs the package and runs InstalledClockTest with
DORVANE_INSTALLED naming the installed program and DORVANE_LAUNCHER its
launcher; without them that test is skipped."""

import os
import subprocess
import time
import unittest

import harness as h
from clockcase import ClockCase

INSTALLED = os.environ.get("DORVANE_INSTALLED")
LAUNCHER = os.environ.get("DORVANE_LAUNCHER")


def read_desktop_entry(path):
    """The [Desktop Entry] group of a desktop file, values unescaped as GLib does."""
    values, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                k, v = line.split("=", 1)
                out, i = [], 0
                while i < len(v):
                    if v[i] == "\\" and i + 1 < len(v):
                        out.append({"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(v[i + 1], v[i + 1]))
                        i += 2
                    else:
                        out.append(v[i])
                        i += 1
                values[k.strip()] = "".join(out)
    return values


class ChimeCase(ClockCase):
    def click_face_and_hear(self, binary=None):
        """Starts the clock from a working folder without "Infobulle.wav", clicks its face;
        returns the chime's onset after the click, or None."""
        rec = self.record()
        self.start_clock(h.default_settings(), at="10:42:05", binary=binary)
        self.assertFalse(os.path.exists(os.path.join(self.workdir, "Infobulle.wav")))
        bad, first = self.wait_face("Marine", "1042", "0730")
        self.assertEqual(bad, 0, "the face: %s" % first)
        gx, gy = self.grab_point("Marine", "1042", "0730")
        time.sleep(0.3)  # silence before the click, so the onset is the chime's
        clicked = time.monotonic()
        h.click(*self.at(gx, gy))
        return h.poll(lambda: rec.first_sound(since=clicked), 3)

    def launch_at_startup(self, c):
        """Chooses "Launch at startup" (the menu's first item); returns the entry it wrote."""
        menu = self.open_menu()
        h.key("Down", "Return")
        self.assertTrue(h.poll(lambda: menu not in h.visible_windows(), 3), "the menu stayed open")
        entry_path = os.path.join(c.config_home, "autostart", "dorvane.desktop")
        entry = h.poll(lambda: os.path.exists(entry_path) and read_desktop_entry(entry_path), 3)
        self.assertTrue(entry, "no autostart entry after Launch at startup")
        r = subprocess.run(["desktop-file-validate", entry_path], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        return entry


class ChimeTest(ChimeCase):
    def test_a_click_rings_the_programs_own_chime_from_any_working_folder(self):
        self.assertIsNotNone(self.click_face_and_hear(),
                             "no chime after a click on the face of a clock started elsewhere")


class RelocatedInstallTest(ChimeCase):
    def test_an_installed_copy_moved_to_another_prefix_finds_its_pictures_and_sounds(self):
        build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
            h.dorvane_binary()))))
        if not os.path.exists(os.path.join(build, "cmake_install.cmake")):
            self.skipTest("the program is not in a CMake build folder")
        staged = os.path.join(self.workdir, "staged")
        h.run(["cmake", "--install", build, "--prefix", staged], timeout=120)
        moved = os.path.join(self.workdir, "moved 100% here")
        os.rename(staged, moved)
        binary = os.path.join(moved, "bin", "dorvane")
        self.assertFalse(os.path.exists(os.path.join(moved, "bin", "alarm.mp3")))
        self.assertIsNotNone(self.click_face_and_hear(binary=binary),
                             "the moved copy gave no chime after a click on its face")
        # Its prefix is none the desktop searches: the entry names the picture itself.
        entry = self.launch_at_startup(self.clocks[-1])
        self.assertEqual(entry["Icon"], os.path.join(moved, "share", "dorvane", "ui",
                                                     "icon-256.png"))
        self.assertTrue(os.path.isfile(entry["Icon"]))
        self.assertEqual(entry["Exec"], 'env "%s"' % binary.replace("%", "%%"))


@unittest.skipUnless(INSTALLED and LAUNCHER, "the package is not installed (scripts/test-package.sh)")
class InstalledClockTest(ChimeCase):
    def test_installed_clock_shows_its_face_chimes_and_writes_its_startup_entry(self):
        launcher = read_desktop_entry(LAUNCHER)
        onset = self.click_face_and_hear(binary=INSTALLED)
        self.assertIsNotNone(onset, "the installed clock gave no chime after a click on its face")
        c = self.clocks[-1]
        # The launcher's StartupWMClass is the class of the clock's windows.
        for w in c.windows():
            wm_class = subprocess.run(["xprop", "-id", str(w), "WM_CLASS"], capture_output=True,
                                      text=True, timeout=10).stdout
            self.assertIn('"%s"' % launcher["StartupWMClass"], wm_class)

        # "Launch at startup" writes the entry sessions start, named like the launcher.
        entry = self.launch_at_startup(c)
        self.assertEqual(entry["Exec"], INSTALLED)
        for key in ("Name", "Comment", "Icon"):
            self.assertEqual(entry.get(key), launcher.get(key), key)

        self.click_control("close")
        self.assertEqual(c.wait_exit(10), 0, "close did not end the installed clock with 0")
