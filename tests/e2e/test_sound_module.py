"""The sound module (dorvane-sound.so) on the real program, loaded by its sound helper:
a module file changed while the clock runs does not touch the alarm, a module that is
missing or broken still gives a heard alarm (beeps), told once before the alarm, and a
player that crashes mid-ring leaves the clock ringing."""

import os
import shutil
import signal
import time

import harness as h
from clockcase import ClockCase

MINUTE_TOLERANCE = 1.5  # the first tick of a minute comes within a second
MODULE = "dorvane-sound.so"


def module_mapped(pid):
    """True once the clock's sound helper (a child of the clock) has loaded its sound
    module."""
    return sound_player(pid, children_only=True) is not None


def sound_player(pid, children_only=False):
    """The process that has the clock's sound module loaded: the clock or one of its
    children; None when there is none."""
    if not children_only:
        try:
            with open("/proc/%d/maps" % pid) as f:
                if "dorvane-sound" in f.read():
                    return pid
        except OSError:
            pass
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                if int(f.read().rsplit(")", 1)[1].split()[1]) != pid:
                    continue
            with open("/proc/%s/maps" % entry) as f:
                if "dorvane-sound" in f.read():
                    return int(entry)
        except (OSError, IndexError, ValueError):
            pass
    return None


def truncate(path, size):
    os.truncate(path, size)


def overwrite(path, source):
    """As cp does: the same file emptied, then written anew."""
    with open(source, "rb") as f:
        data = f.read()
    with open(path, "r+b") as f:
        f.truncate(0)
        f.write(data)


class SoundModuleTest(ClockCase):

    def program_copy(self, sounds=True):
        """A copy of the program and its module in a folder of its own, with its
        pictures and (when asked) its sounds; returns the program's path."""
        folder = os.path.join(self.workdir, "bin")
        binary = h.copy_program(folder)
        for pictures in ("digits", "themes", "ui"):
            os.symlink(os.path.join(h.REPO, "assets", pictures), os.path.join(folder, pictures))
        if sounds:
            for sound in ("alarm.mp3", "bip.mp3", "Infobulle.wav"):
                shutil.copy2(os.path.join(h.REPO, "assets", "sounds", sound), folder)
        return binary

    def alarm_settings(self, sound):
        return h.default_settings(Alarme="Activée", Heure="07", Minutes="30", Son=sound,
                                  Boucle="Activée")

    def end_case(self):
        for c in self.clocks:
            c.stop()
        if self.recorder:
            self.recorder.stop()
            self.recorder = None
        h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
        for c in self.clocks:
            if os.path.exists(c.log_path):
                os.remove(c.log_path)  # each case reads its own program output
        self.clocks = []
        shutil.rmtree(os.path.join(self.workdir, "bin"), ignore_errors=True)

    def test_a_module_changed_in_place_after_start_up_still_rings(self):
        changes = [
            ("truncated to nothing", lambda p: truncate(p, 0)),
            ("truncated to 4 KiB", lambda p: truncate(p, 4096)),
            ("overwritten by another library", lambda p: overwrite(p, "/bin/true")),
        ]
        sound = h.tone(os.path.join(self.workdir, "tone.wav"), 1.5, 660)
        for name, change in changes:
            with self.subTest(name):
                try:
                    self.check_changed_module(name, change, sound)
                finally:
                    self.end_case()

    def check_changed_module(self, name, change, sound):
        binary = self.program_copy()
        rec = self.record()
        c = self.start_clock(self.alarm_settings(sound), at="07:29:55", binary=binary)
        minute = c.fake_at("07:30:00")
        # The alarm two minutes ahead has the module loaded; then its file changes.
        self.assertTrue(h.poll(lambda: module_mapped(c.proc.pid), 3),
                        "%s: the sound module was not loaded ahead of the alarm" % name)
        change(os.path.join(os.path.dirname(binary), MODULE))
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), minute + 3 - time.monotonic())
        self.assertIsNone(c.proc.poll(), "%s: the clock ended (%s) at the alarm minute:\n%s" %
                          (name, c.status(), c.log()))
        self.assertIsNotNone(onset, "%s: the alarm was silent" % name)
        self.assertLessEqual(onset - minute, MINUTE_TOLERANCE,
                             "%s: sound began %.2f s after the minute" % (name, onset - minute))
        # The alarm's own sound, from the module as it was at start-up, not beeps.
        self.settle(max(0.0, onset + 2.0 - time.monotonic()))
        self.assertAlmostEqual(rec.frequency(onset + 0.1, onset + 1.4), 660, delta=40,
                               msg="%s: not the alarm's sound" % name)
        self.assertIsNone(c.proc.poll(), "%s: the clock ended (%s):\n%s" %
                          (name, c.status(), c.log()))

    def test_a_sound_player_killed_mid_ring_leaves_the_clock_ringing(self):
        # As a sound file that crashes a GStreamer plugin would: the process playing the
        # alarm's sound is killed while it rings.
        sound = h.tone(os.path.join(self.workdir, "long.wav"), 4.0, 660)
        try:
            rec = self.record()
            c = self.start_clock(self.alarm_settings(sound), at="07:29:55")
            minute = c.fake_at("07:30:00")
            onset = h.poll(lambda: rec.first_sound(since=minute - 0.5),
                           minute + 3 - time.monotonic())
            self.assertIsNotNone(onset, "the alarm was silent")
            player = sound_player(c.proc.pid)
            self.assertIsNotNone(player, "no process has the sound module loaded")
            self.settle(0.5)
            os.kill(player, signal.SIGKILL)
            killed = time.monotonic()
            # Its stream ends with it; the alarm goes on with its next source.
            again = h.poll(lambda: rec.first_sound(since=killed + 0.3), 6)
            self.assertIsNone(c.proc.poll(), "the clock ended (%s) with its sound player:\n%s"
                              % (c.status(), c.log()))
            self.assertIsNotNone(again, "the alarm fell silent when its sound player was "
                                 "killed")
            self.assertLessEqual(again - killed, 4.0, "the alarm was silent %.2f s after its "
                                 "sound player was killed" % (again - killed))
        finally:
            self.end_case()

    def test_a_missing_or_broken_module_beeps_and_is_told_once_at_start_up(self):
        cases = [
            ("missing", lambda p: os.remove(p)),
            ("not a library", lambda p: overwrite(p, os.path.join(h.REPO, "README.md"))),
            ("another library", lambda p: overwrite(p, "/lib/x86_64-linux-gnu/libz.so.1")),
        ]
        for name, spoil in cases:
            with self.subTest(name):
                try:
                    self.check_spoilt_module(name, spoil)
                finally:
                    self.end_case()

    def check_spoilt_module(self, name, spoil):
        binary = self.program_copy(sounds=True)
        spoil(os.path.join(os.path.dirname(binary), MODULE))
        rec = self.record()
        notices_before = h.visible_windows("^Warning$")
        c = self.start_clock(self.alarm_settings(os.path.join(self.workdir, "gone.wav")),
                             at="07:29:56", binary=binary)
        minute = c.fake_at("07:30:00")
        # Told before the alarm's minute, in a notice that does not wait.
        notice = h.poll(lambda: h.visible_windows("^Warning$") - notices_before,
                        minute - 0.5 - time.monotonic())
        h.poll(lambda: (rec.covered_until() or 0) > minute + 4.2, minute + 8 - time.monotonic())
        beeps = rec.bursts(minute, minute + 4.2)
        self.assertGreaterEqual(len(beeps), 4, "%s: expected a beep a second from the alarm "
                                "minute on, heard them at %s s" %
                                (name, ["%.2f" % (b - minute) for b in beeps]))
        self.assertLessEqual(beeps[0] - minute, MINUTE_TOLERANCE,
                             "%s: the first beep came %.2f s after the minute" %
                             (name, beeps[0] - minute))
        self.assertAlmostEqual(rec.frequency(minute, minute + 4.2), 1000, delta=60)
        self.assertTrue(notice, "%s: no notice told of the sound module before the alarm's "
                        "minute" % name)
        c.proc.send_signal(signal.SIGTERM)
        self.assertIsNotNone(c.wait_exit(5), "%s: SIGTERM did not end the clock" % name)
        told = [line for line in c.log().splitlines() if MODULE in line]
        self.assertEqual(len(told), 1, "%s: expected one line about the sound module on the "
                         "standard error, got:\n%s" % (name, c.log()))
