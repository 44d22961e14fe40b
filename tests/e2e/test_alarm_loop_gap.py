"""The looped alarm sound on the real program, recorded sample by sample: the
next pass follows the last without a gap (at most 5 ms of silence at a loop
point) for a wave file and an MP3 file that says its encoder padding."""

import array
import os
import subprocess
import time

import harness as h
from clockcase import ClockCase

RATE = 48000
MAX_GAP_MS = 5.0


def longest_silence_ms(samples, threshold=300):
    """Longest run of samples below threshold between the first and last loud one."""
    loud = [i for i in range(0, len(samples)) if abs(samples[i]) >= threshold]
    if len(loud) < 2:
        return None
    longest = 0
    for a, b in zip(loud, loud[1:]):
        longest = max(longest, b - a - 1)
    return longest * 1000.0 / RATE


class AlarmLoopGapTest(ClockCase):

    def record_loop(self, sound, seconds):
        raw = os.path.join(self.workdir, "capture.raw")
        with open(raw, "wb") as out:
            rec = subprocess.Popen(["parec", "--latency-msec=20", "-d", "dvsink.monitor",
                                    "--format=s16le", "--channels=1", "--rate=%d" % RATE,
                                    "--raw"], stdout=out, stderr=subprocess.DEVNULL)
            try:
                settings = h.default_settings(Alarme="Activée", Heure="07", Minutes="30",
                                              Son=sound, Boucle="Activée")
                c = self.start_clock(settings, at="07:30:40")
                started = h.poll(lambda: os.path.getsize(raw) > 0, 5)
                self.assertTrue(started, "parec recorded nothing")
                time.sleep(seconds)
                c.stop()
            finally:
                rec.terminate()
                rec.wait(5)
        samples = array.array("h")
        with open(raw, "rb") as f:
            data = f.read()
        samples.frombytes(data[:len(data) // 2 * 2])
        return samples

    def test_a_looped_sound_has_no_gap_at_its_loop_points(self):
        wav = h.tone(os.path.join(self.workdir, "loop.wav"), 1.0, 440)
        # lame writes the encoder delay and padding into the file (its Info tag), which
        # the decoder trims; an MP3 without that tag cannot say how much to trim.
        mono = os.path.join(self.workdir, "loop44.wav")
        h.run(["sox", "-n", "-r", "44100", "-c", "1", mono, "synth", "1.0", "sine", "440",
               "vol", "0.5"])
        mp3 = os.path.join(self.workdir, "loop.mp3")
        h.run(["lame", "--quiet", mono, mp3])
        for name, path in (("WAV", wav), ("MP3", mp3)):
            with self.subTest(name):
                for c in self.clocks:
                    c.stop()
                h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
                samples = self.record_loop(path, 5.5)
                # The loop points of the steady part: a pass lasts 1.0 s from the first
                # sound on; each is looked at 60 ms either side (a gap there lengthens the
                # pass, so the window follows the sound found before it).
                loud = [i for i, s in enumerate(samples) if abs(s) >= 300]
                self.assertTrue(loud, "%s: nothing was heard" % name)
                gaps = []
                point = loud[0] + 2 * RATE
                while point + int(0.06 * RATE) < loud[-1]:
                    window = samples[point - int(0.06 * RATE):point + int(0.06 * RATE)]
                    gaps.append(longest_silence_ms(window) or 0.0)
                    point += RATE
                self.assertGreaterEqual(len(gaps), 2, "%s: too little was heard to cross two "
                                        "loop points" % name)
                gap = max(gaps)
                print("\n     loop gaps %s: %s ms" % (name, ", ".join("%.1f" % g for g in gaps)),
                      flush=True)
                self.assertLessEqual(gap, MAX_GAP_MS, "%s: %.1f ms of silence at a loop point"
                                     % (name, gap))
