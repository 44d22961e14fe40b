"""The looped alarm sound on the real program, recorded sample by sample from
its first sound to its last: not one silence anywhere, and the file's own tone
all along (never the bundled alarm taking over), on an output at 48 kHz and on
one at 44.1 kHz (PulseAudio's default), for wave, MP3 and MIDI files of
several rates and channel counts. Each file is a continuous tone with no
silence of its own, so any silence recorded is a fault."""

import os
import time

import harness as h
from clockcase import ClockCase

# The longest stretch below the threshold that is no silence: a 440 Hz tone at
# half scale passes zero in less than a sample.
MAX_SILENCE_MS = 2.0
THRESHOLD = 300
# Heard per case, from the first sound on: several passes, and more than the
# three ticks after which a sound that seems to stand still gives way.
SECONDS = 4.5
TONE_HZ = 440
OUTPUTS = (("dvsink", 48000), ("dv44", 44100))


def silences(samples, rate):
    """(second, ms) of every run of quiet samples longer than MAX_SILENCE_MS
    between the first and the last loud one; None when nothing was heard."""
    loud = [i for i, s in enumerate(samples) if abs(s) >= THRESHOLD]
    if not loud:
        return None
    found = []
    for a, b in zip(loud, loud[1:]):
        ms = (b - a - 1) * 1000.0 / rate
        if ms > MAX_SILENCE_MS:
            found.append((a / float(rate), ms))
    return found, loud[0], loud[-1]


def off_tone(samples, rate, first, last, freq):
    """Seconds of the 10 ms windows between first and last whose pitch (from
    their zero crossings) is not freq within 10 %."""
    n = rate // 100
    bad = []
    for start in range(first, last - n, n):
        w = samples[start:start + n]
        crossings = sum(1 for i in range(1, n) if (w[i - 1] < 0) != (w[i] < 0))
        # one crossing more or less at the window's edges
        if abs(crossings * 50.0 - freq) > max(0.1 * freq, 50):
            bad.append(start / float(rate))
    return bad


class AlarmLoopGapTest(ClockCase):

    def sounds(self):
        """(name, path, pitch to hear or None) of every file looped here."""
        out = []
        for rate, channels, seconds in ((48000, 2, 1.0), (44100, 1, 1.0), (22050, 1, 0.5)):
            name = "WAV %g kHz %s %g s" % (rate / 1000.0, "stereo" if channels == 2 else "mono",
                                          seconds)
            path = h.tone(os.path.join(self.workdir, "%d-%d.wav" % (rate, channels)), seconds,
                          TONE_HZ, rate=rate, channels=channels)
            out.append((name, path, TONE_HZ))
        # lame writes the encoder delay and padding into the file (its Info tag), which
        # the decoder trims; an MP3 without that tag cannot say how much to trim.
        for rate, channels, seconds in ((44100, 1, 1.0), (22050, 2, 0.5)):
            wav = h.tone(os.path.join(self.workdir, "mp3-%d-%d.wav" % (rate, channels)), seconds,
                         TONE_HZ, rate=rate, channels=channels)
            mp3 = os.path.join(self.workdir, "%d-%d.mp3" % (rate, channels))
            h.run(["lame", "--quiet", wav, mp3])
            out.append(("MP3 %g kHz %s %g s" % (rate / 1000.0,
                                                "stereo" if channels == 2 else "mono", seconds),
                        mp3, TONE_HZ))
        # An organ note held for the whole file: each pass strikes it anew, and its pitch
        # has overtones, so only its silences are looked at.
        out.append(("MIDI 1 s", h.midi_tone(os.path.join(self.workdir, "organ.mid"), 1.0), None))
        return out

    def loop_once(self, sink, rate, path):
        """The samples of one alarm with the loop box ticked, played to `sink`."""
        for c in self.clocks:
            c.stop()
        self.clocks = []
        h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
        raw = os.path.join(self.workdir, "capture.raw")
        with h.RawRecording(sink, rate, raw) as rec:
            settings = h.default_settings(Alarme="Activée", Heure="07", Minutes="30", Son=path,
                                          Boucle="Activée")
            c = self.start_clock(settings, at="07:30:40", env_over={"PULSE_SINK": sink})
            heard = h.poll(lambda: max(map(abs, rec.samples()[-4800:] or [0])) >= THRESHOLD, 10)
            self.assertTrue(heard, "nothing was heard on %s" % sink)
            time.sleep(SECONDS)
            c.stop()
        return rec.samples()

    def test_a_looped_sound_never_falls_silent_nor_changes(self):
        sounds = self.sounds()
        with h.NullSink("dv44", 44100):
            for sink, rate in OUTPUTS:
                for name, path, pitch in sounds:
                    case = "%s on %g kHz" % (name, rate / 1000.0)
                    with self.subTest(case):
                        samples = self.loop_once(sink, rate, path)
                        result = silences(samples, rate)
                        self.assertIsNotNone(result, "%s: nothing was heard" % case)
                        found, first, last = result
                        print("\n     %s: %.2f s heard, silences %s" % (
                            case, (last - first) / float(rate),
                            ", ".join("%.1f ms at %.2f s" % (ms, (t - first / float(rate)))
                                      for t, ms in found) or "none"), flush=True)
                        self.assertGreater(last - first, int(SECONDS * 0.8 * rate),
                                           "%s: the sound ended early" % case)
                        self.assertEqual(found, [], "%s: silences (second, ms) %s" % (case, found))
                        if pitch:
                            wrong = off_tone(samples, rate, first, last, pitch)
                            self.assertEqual(wrong[:5], [], "%s: not the file's %d Hz from %s s"
                                             % (case, pitch, wrong[:1]))
