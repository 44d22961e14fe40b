"""The alarm with sound files that hold nothing to hear: each one is heard
(the bundled alarm stands in), the loop never spins without a sound, and the
clock is idle again once the alarm's minute is over."""

import os
import signal
import struct
import time

import harness as h
from clockcase import ClockCase

HEARD_WITHIN = 3.5  # s after the first tick: two ticks to find a sound that stands still
IDLE_CPU = 0.10     # share of one core the clock may use after the alarm's minute


def wav(path, data_bytes, actual, bits=16, rate=8000):
    """A mono PCM WAV whose data chunk says data_bytes and holds `actual` bytes."""
    block = bits // 8
    fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, rate, rate * block, block, bits)
    body = b"WAVE" + fmt + b"data" + struct.pack("<I", data_bytes) + b"\x80" * actual
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    return path


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class AlarmBadSoundTest(ClockCase):

    def bad_sounds(self):
        d = self.workdir
        text = os.path.join(d, "text.wav")
        with open(text, "w") as f:
            f.write("Réveil à 7 h\n")
        truncated = os.path.join(d, "truncated.wav")
        whole = h.tone(os.path.join(d, "whole.wav"), 1.0, 440)
        with open(whole, "rb") as f, open(truncated, "wb") as g:
            g.write(f.read(20))
        folder = os.path.join(d, "folder.wav")
        os.mkdir(folder)
        fifo = os.path.join(d, "fifo.wav")
        os.mkfifo(fifo)
        return [
            ("zero samples", wav(os.path.join(d, "zero.wav"), 0, 0)),
            ("header only", wav(os.path.join(d, "header.wav"), 16000, 0)),
            ("text renamed", text),
            ("truncated", truncated),
            ("directory", folder),
            ("FIFO", fifo),
            ("character device", "/dev/zero"),
        ]

    def test_each_bad_sound_is_heard_and_the_clock_is_idle_after_its_minute(self):
        for name, path in self.bad_sounds():
            with self.subTest(name):
                rec = self.record()
                try:
                    self.check_bad_sound(name, path, rec)
                finally:
                    # Each case ends its clock, by force if need be, so the next one starts
                    # a fresh instance.
                    for c in self.clocks:
                        c.stop()
                    rec.stop()
                    self.recorder = None
                    h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)

    def test_a_wave_of_an_odd_number_of_bytes_plays_its_own_sound(self):
        # 100 ms of 8-bit sound at 22.05 kHz: 2205 bytes of samples, then a pad byte.
        odd = os.path.join(self.workdir, "odd-u8.wav")
        h.run(["sox", "-n", "-e", "unsigned", "-b", "8", "-c", "1", "-r", "22050", odd,
               "synth", "0.1", "sine", "600", "vol", "0.5"])
        rec = self.record()
        settings = h.default_settings(Alarme="Activée", Heure="07", Minutes="30", Son=odd)
        c = self.start_clock(settings, at="07:30:54")
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), 5)
        self.assertIsNotNone(onset, "the alarm was silent")
        time.sleep(1.5)
        # Its own 600 Hz, a tenth of a second at every tick, never the bundled alarm (above
        # 900 Hz). The 10 ms windows cut at a burst's ends count a few crossings short.
        pitch = rec.frequency(onset, onset + 1.5)
        self.assertLess(abs(pitch - 600), 120, "heard %.0f Hz, not the file's 600 Hz" % pitch)
        bursts = rec.bursts(onset, onset + 1.5, gap=0.2)
        self.assertGreaterEqual(len(bursts), 2, "heard %s, not one short sound a second"
                                % bursts)

    def check_bad_sound(self, name, path, rec):
        settings = h.default_settings(Alarme="Activée", Heure="07", Minutes="30", Son=path,
                                      Boucle="Activée")
        # Started in its alarm minute, the clock rings at its first tick.
        c = self.start_clock(settings, at="07:30:54")
        follow = c.fake_at("07:31:00")
        onset = h.poll(lambda: rec.first_sound(since=c.t_launch), follow - 0.5 - time.monotonic())
        self.assertIsNotNone(onset, "%s: the alarm was silent" % name)
        first_tick = c.fake_at("07:30:55")
        self.assertLess(onset - first_tick, HEARD_WITHIN, "%s: heard only %.2f s after the "
                        "first tick" % (name, onset - first_tick))
        # Past the follow-up minute's first ticks: nothing plays, nothing spins.
        self.settle(max(0.0, follow + 2.0 - time.monotonic()))
        before = cpu_seconds(c.proc.pid)
        self.settle(3.0)
        used = (cpu_seconds(c.proc.pid) - before) / 3.0
        self.assertLess(used, IDLE_CPU, "%s: the clock used %.0f %% of a core after the "
                        "alarm's minute" % (name, used * 100))
        last = rec.last_sound(since=onset)
        self.assertLess(last - follow, 1.5, "%s: sound went on %.2f s into the follow-up "
                        "minute" % (name, last - follow))
        # An orderly end still works.
        c.proc.send_signal(signal.SIGTERM)
        self.assertIsNotNone(c.wait_exit(5), "%s: SIGTERM did not end the clock" % name)
