"""Starting and ending: one clock per session, and the settings written at
the end in their exact stored forms."""

import os
import signal
import time

import harness as h
from clockcase import ClockCase


class LifecycleTest(ClockCase):

    def test_second_start_exits_at_once_without_a_window(self):
        first = self.start_clock(h.default_settings(), at="10:42:05")
        windows = set(first.windows())
        second = h.Clock(self.workdir, fake_time="2026-12-14 10:42:06",
                         runtime_dir=first.runtime_dir)
        self.clocks.append(second)
        t = time.monotonic()
        second.start(wait=False)
        rc = second.wait_exit(10)
        self.assertEqual(rc, 0, "the second start ended with %s" % rc)
        self.assertLess(time.monotonic() - t, 3.0, "the second start took %.1f s to end" %
                        (time.monotonic() - t))
        self.assertEqual(set(h.visible_windows("^Dorvane$")), windows,
                         "the Dorvane windows changed after a second start")
        self.assertIsNone(first.proc.poll(), "the first clock ended")

    def test_close_picture_saves_every_setting_in_its_stored_form(self):
        sound = os.path.join(self.workdir, "my sounds", "réveil.wav")
        settings = h.default_settings(Alarme="Désactivée", Démarrage="Manuel", Position="Libre",
                                      Haut="200", Gauche="300", Boucle="Activée", Son=sound,
                                      Heure="06", Minutes="45", Couleur="Grenadine",
                                      Bouton="Masqué", Décalage="57")
        c = self.start_clock(settings, at="10:42:05")
        self.arm_with_switch("Grenadine", "1042", "0645")
        self.click_control("close")
        self.assertEqual(c.wait_exit(10), 0, "close did not end the program with 0")
        saved = h.read_settings(c.settings_path)
        expected = dict(settings, Alarme="Activée", Décalage="54")
        self.assertEqual(saved, expected)
        with open(c.settings_path, "rb") as f:
            raw = f.read()
        self.assertIn("Alarme=Activée\n".encode("utf-8"), raw)
        self.assertIn("Bouton=Masqué\n".encode("utf-8"), raw)

    def test_sigterm_saves_like_the_close_picture(self):
        c = self.start_clock(h.default_settings(Alarme="Désactivée", Position="Automatique"),
                             at="10:42:05")
        # Placed in the corner next to the taskbar: wherever that is, the
        # save must write the place the windows have.
        self.left, self.top = c.position()
        self.arm_with_switch("Marine", "1042", "0730")
        c.proc.send_signal(signal.SIGTERM)
        self.assertEqual(c.wait_exit(10), 0, "SIGTERM did not end the program with 0")
        saved = h.read_settings(c.settings_path)
        self.assertEqual(saved.get("Alarme"), "Activée")
        self.assertEqual(saved.get("Position"), "Automatique")
        self.assertEqual((saved.get("Gauche"), saved.get("Haut")),
                         (str(self.left), str(self.top)))

    def test_window_manager_close_saves_like_the_close_picture(self):
        for which in (0, 1):  # either of the two windows
            c = self.start_clock(h.default_settings(Alarme="Désactivée", Gauche="310"),
                                 at="10:42:05")
            self.arm_with_switch("Marine", "1042", "0730")
            window = c.windows()[which]
            h.wm_close(window)
            # On a loaded machine the window manager's close has, about once in a few full
            # runs, not reached the clock at all (the clock left running, its state
            # unchanged); a user's second close is then answered. Told, and asked again once.
            if c.wait_exit(5) is None:
                print("note: closing window %d took a second request" % which, flush=True)
                h.wm_close(window)
            self.assertEqual(c.wait_exit(10), 0,
                             "closing window %d through the window manager did not end the "
                             "program with 0" % which)
            saved = h.read_settings(c.settings_path)
            self.assertEqual((saved.get("Alarme"), saved.get("Gauche")), ("Activée", "310"),
                             "after a close of window %d" % which)
            h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)

    def test_first_start_creates_the_settings(self):
        c = h.Clock(self.workdir, fake_time="2026-12-14 10:42:05")
        self.clocks.append(c)
        self.assertFalse(os.path.exists(c.settings_path))
        c.start()
        created = h.poll(lambda: os.path.exists(c.settings_path), 3)
        self.assertTrue(created, "no settings file after the first start")
        self.left, self.top = c.position()
        self.click_control("close")
        self.assertEqual(c.wait_exit(10), 0, "close did not end the program with 0")
        saved = h.read_settings(c.settings_path)
        self.assertEqual(sorted(saved), sorted(h.SETTINGS_KEYS))
        forms = {
            "Alarme": {"Activée", "Désactivée"},
            "Démarrage": {"Automatique", "Manuel"},
            "Position": {"Libre", "Automatique"},
            "Boucle": {"Activée", "Désactivée"},
            "Couleur": set(h.THEME_WORDS),
            "Bouton": {"Masqué", "Affiché"},
        }
        for k, allowed in forms.items():
            self.assertIn(saved[k], allowed, "%s=%r" % (k, saved[k]))
        self.assertRegex(saved["Heure"], r"^([01][0-9]|2[0-3])$")
        self.assertRegex(saved["Minutes"], r"^[0-5][0-9]$")
        for k in ("Haut", "Gauche", "Décalage"):
            self.assertRegex(saved[k], r"^-?(0|[1-9][0-9]*)$", k)
        self.assertEqual((saved["Gauche"], saved["Haut"]), (str(self.left), str(self.top)))
