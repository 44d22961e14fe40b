"""The alarm on the real program: ringing in its minute, stopping in the
next, silenced by the stop indicator, never silent, and rung late when the
clock jumps over its minute."""

import os
import shutil
import time

import harness as h
from clockcase import ClockCase

MINUTE_TOLERANCE = 1.5  # the first tick of a minute comes within a second


class AlarmTest(ClockCase):

    def alarm_settings(self, sound, loop=False, **over):
        return h.default_settings(Alarme="Activée", Heure="07", Minutes="30", Son=sound,
                                  Boucle="Activée" if loop else "Désactivée", **over)

    def test_rings_in_its_minute_and_repeats_without_loop(self):
        sound = h.tone(os.path.join(self.workdir, "tone.wav"), 2.0, 660)
        rec = self.record()
        c = self.start_clock(self.alarm_settings(sound), at="07:29:55")
        minute = c.fake_at("07:30:00")
        before = h.screenshot()
        self.assertLess(time.monotonic(), minute - 0.3, "the clock took too long to start")
        self.assertEqual(self.control_shown("stop", "Marine", "0729", "0730", shot=before), 0,
                         "stop indicator visible before the alarm minute")
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), minute + 3 - time.monotonic())
        self.assertIsNotNone(onset, "no sound within 3 s of the alarm minute")
        self.assertGreaterEqual(onset - minute, -0.05,
                                "sound began %.2f s before the alarm minute" % (minute - onset))
        self.assertLessEqual(onset - minute, MINUTE_TOLERANCE,
                             "sound began %.2f s after the minute" % (onset - minute))
        shown = h.poll(lambda: self.control_shown("stop", "Marine", "0730", "0730") > 0.1, 1.5)
        self.assertTrue(shown, "the stop indicator is not shown while the alarm rings")
        # A 2 s sound without loop plays again at the next tick of the minute.
        self.settle(max(0.0, onset + 5.5 - time.monotonic()))
        freq = rec.frequency(onset + 0.1, onset + 1.8)
        self.assertAlmostEqual(freq, 660, delta=40, msg="the alarm played another sound "
                               "(%.0f Hz) than the 660 Hz file of \"Son\"" % freq)
        gap_end = rec.first_sound(since=onset + 2.2)
        self.assertIsNotNone(gap_end, "the sound did not start again after its end within "
                             "the alarm minute")
        self.assertLess(gap_end - (onset + 2.0), 1.6,
                        "replay came %.2f s after the end" % (gap_end - onset - 2.0))

    def test_stops_in_the_follow_up_minute(self):
        sound = h.tone(os.path.join(self.workdir, "tone.wav"), 1.5, 660)
        rec = self.record()
        c = self.start_clock(self.alarm_settings(sound, loop=True), at="07:30:51")
        follow = c.fake_at("07:31:00")
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), 4)
        self.assertIsNotNone(onset, "an armed clock started in its alarm minute did not ring "
                             "at its first tick")
        self.settle(max(0.0, follow + 4.0 - time.monotonic()))
        gap = rec.longest_gap(onset + 0.2, follow - 0.1)
        self.assertLess(gap, 0.3, "the looped sound had a %.2f s gap before the follow-up "
                        "minute" % gap)
        last = rec.last_sound(since=onset)
        self.assertLessEqual(last - follow, MINUTE_TOLERANCE,
                             "sound went on %.2f s into the follow-up minute" % (last - follow))
        self.assertGreater(last - follow, -0.3, "sound stopped %.2f s before the follow-up "
                           "minute" % (follow - last))
        self.assertEqual(self.control_shown("stop", "Marine", "0731", "0730"), 0,
                         "the stop indicator still shows in the follow-up minute")

    def test_click_on_stop_indicator_silences_the_minute(self):
        sound = h.tone(os.path.join(self.workdir, "tone.wav"), 3.0, 660)
        rec = self.record()
        c = self.start_clock(self.alarm_settings(sound), at="07:29:57")
        minute = c.fake_at("07:30:00")
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), minute + 3 - time.monotonic())
        self.assertIsNotNone(onset, "no alarm sound")
        shown = h.poll(lambda: self.control_shown("stop", "Marine", "0730", "0730") > 0.1, 1.5)
        self.assertTrue(shown, "the stop indicator is not shown while the alarm rings")
        self.click_control("stop")
        clicked = time.monotonic()
        self.settle(5.0)  # through the end of the 3 s sound and past several ticks
        last = rec.last_sound(since=onset)
        self.assertLess(last - clicked, 0.8, "sound went on %.2f s after the click" %
                        (last - clicked))
        self.assertEqual(self.control_shown("stop", "Marine", "0730", "0730"), 0,
                         "the stop indicator still shows after the click")

    def test_missing_sound_file_still_rings(self):
        rec = self.record()
        c = self.start_clock(self.alarm_settings(os.path.join(self.workdir, "gone.wav")),
                             at="07:29:57")
        minute = c.fake_at("07:30:00")
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), minute + 3 - time.monotonic())
        self.assertIsNotNone(onset, "a missing sound file gave a silent alarm")
        self.assertLessEqual(onset - minute, MINUTE_TOLERANCE,
                             "the stand-in sound began %.2f s after the minute" % (onset - minute))
        shown = h.poll(lambda: self.control_shown("stop", "Marine", "0730", "0730") > 0.1, 1.5)
        self.assertTrue(shown, "the stop indicator is not shown")

    def test_with_no_sound_that_plays_it_beeps_once_a_second(self):
        # A copy of the program in a folder with its pictures but no sounds beside it.
        folder = os.path.join(self.workdir, "bin")
        binary = h.copy_program(folder)
        for pictures in ("digits", "themes", "ui"):
            os.symlink(os.path.join(h.REPO, "assets", pictures), os.path.join(folder, pictures))
        rec = self.record()
        c = self.start_clock(self.alarm_settings(os.path.join(self.workdir, "gone.wav")),
                             at="07:29:57", binary=binary)
        minute = c.fake_at("07:30:00")
        h.poll(lambda: (rec.covered_until() or 0) > minute + 4.2, minute + 8 - time.monotonic())
        beeps = rec.bursts(minute, minute + 4.2)
        self.assertGreaterEqual(len(beeps), 4, "expected a beep a second from the alarm "
                                "minute on, heard them at %s s" %
                                ["%.2f" % (b - minute) for b in beeps])
        self.assertLessEqual(beeps[0] - minute, MINUTE_TOLERANCE,
                             "the first beep came %.2f s after the minute" % (beeps[0] - minute))
        for a, b in zip(beeps, beeps[1:]):
            self.assertAlmostEqual(b - a, 1.0, delta=0.25, msg="beeps at %s s" %
                                   ["%.2f" % (x - minute) for x in beeps])
        self.assertAlmostEqual(rec.frequency(minute, minute + 4.2), 1000, delta=60)
        shown = h.poll(lambda: self.control_shown("stop", "Marine", "0730", "0730") > 0.1, 1.5)
        self.assertTrue(shown, "the stop indicator is not shown")

    def test_a_jump_over_the_alarm_minute_rings_at_once(self):
        sound = h.tone(os.path.join(self.workdir, "tone.wav"), 1.5, 660)
        rec = self.record()
        c = self.start_clock(self.alarm_settings(sound, loop=True), at="07:28:00",
                             jumpable=True)
        self.settle(1.5)  # a few ticks before the jump
        self.assertIsNone(rec.first_sound(since=c.t_launch), "sound before the alarm minute")
        # As if the machine woke four minutes after the alarm minute began.
        jumped = c.jump_to("07:34:00")
        onset = h.poll(lambda: rec.first_sound(since=jumped), 3)
        self.assertIsNotNone(onset, "no sound within 3 s of the jump over the alarm minute")
        self.assertLessEqual(onset - jumped, MINUTE_TOLERANCE,
                             "the late ring began %.2f s after the jump" % (onset - jumped))
        shown = h.poll(lambda: self.control_shown("stop", "Marine", "0734", "0730") > 0.1, 2)
        self.assertTrue(shown, "the stop indicator is not shown while the late alarm rings")
        self.settle(max(0.0, onset + 4.5 - time.monotonic()))
        gap = rec.longest_gap(onset + 0.2, onset + 4.0)
        self.assertLess(gap, 0.3, "the looped late ring had a %.2f s gap" % gap)
        self.assertAlmostEqual(rec.frequency(onset + 0.1, onset + 1.4), 660, delta=40)

    def test_a_jump_far_past_the_alarm_minute_tells_of_the_missed_alarm(self):
        sound = h.tone(os.path.join(self.workdir, "tone.wav"), 1.5, 660)
        rec = self.record()
        c = self.start_clock(self.alarm_settings(sound, loop=True), at="07:28:00",
                             jumpable=True)
        self.settle(1.5)
        before = h.visible_windows()
        # As if the machine woke forty minutes after the alarm minute.
        jumped = c.jump_to("08:10:00")
        balloon = h.poll(lambda: h.visible_windows() - before - set(c.windows()), 3)
        self.assertTrue(balloon, "no \"Missed alarm\" balloon after the jump far past the alarm")
        bx, by, bw, bh = h.window_geometry(balloon.pop())
        px, py = self.left + h.FACE_W // 2, self.top + h.FACE_H
        dx = max(bx - px, 0, px - (bx + bw))
        dy = max(by - py, 0, py - (by + bh))
        self.assertLessEqual(max(dx, dy), 40, "balloon at %s is far from the clock's bottom "
                             "middle %s" % ((bx, by, bw, bh), (px, py)))
        self.settle(max(0.0, jumped + 3.0 - time.monotonic()))
        self.assertIsNone(rec.first_sound(since=c.t_launch), "a missed alarm rang")
        self.assertEqual(self.control_shown("stop", "Marine", "0810", "0730"), 0,
                         "the stop indicator shows for a missed alarm")

    def test_a_picture_error_box_does_not_hold_the_alarm_back(self):
        # A copy of the program whose assets hold a broken picture of the minute digit 0:
        # at 07:30 the face cannot show it, and the box that says so stays open.
        folder = os.path.join(self.workdir, "bin")
        binary = h.copy_program(folder)
        shutil.copy2(os.path.join(os.path.dirname(h.dorvane_binary()), "alarm.mp3"), folder)
        # The pictures beside the program, where a copy outside an install looks for them.
        for sub in ("digits", "themes", "ui"):
            shutil.copytree(os.path.join(h.REPO, "assets", sub), os.path.join(folder, sub))
        with open(os.path.join(folder, "digits", "LD", "0.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n broken")
        sound = h.tone(os.path.join(self.workdir, "tone.wav"), 2.0, 660)
        rec = self.record()
        c = self.start_clock(self.alarm_settings(sound, loop=True), at="07:29:57", binary=binary)
        minute = c.fake_at("07:30:00")
        before = h.visible_windows()
        box = h.poll(lambda: h.visible_windows() - before, minute + 3 - time.monotonic())
        self.assertTrue(box, "no box said that the picture is broken")
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), minute + 3 - time.monotonic())
        self.assertIsNotNone(onset, "the alarm stayed silent while the picture error box was "
                             "open")
        self.assertLessEqual(onset - minute, MINUTE_TOLERANCE,
                             "sound began %.2f s after the minute" % (onset - minute))
        self.assertTrue(box <= h.visible_windows(), "the box closed by itself")
