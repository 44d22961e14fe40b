"""Sound: recording the private sound server's null sinks (Recorder, RawRecording), a second
sink at another rate (NullSink), and the sound files the tests play (tone, midi_tone)."""

import array
import os
import subprocess
import threading
import time

from checks import check, end_process, poll, run


class Recorder:
    """Records the null sink's monitor as mono 16-bit samples at 48 kHz.

    The reader thread cuts the stream into 10 ms windows and keeps, per
    window, its start time, peak and zero crossings. A window's time comes
    from the arrival (time.monotonic()) of the chunk that completed it, so
    it is right to within the capture latency (20 ms) and never drifts."""

    RATE = 48000
    WINDOW = 480  # samples: 10 ms

    def __init__(self):
        self.proc = subprocess.Popen(
            ["parec", "--latency-msec=20", "-d", "dvsink.monitor", "--format=s16le",
             "--channels=1", "--rate=%d" % self.RATE, "--raw"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.stats = []  # (start time, peak, zero crossings)
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        check(poll(lambda: self.stats, 10), "parec delivered no samples within 10 s")

    def _read(self):
        fd = self.proc.stdout.fileno()
        pending = b""
        buf = array.array("h")
        per = self.WINDOW
        while True:
            data = os.read(fd, 3840)
            if not data:
                break
            now = time.monotonic()
            data = pending + data
            n = len(data) // 2 * 2
            pending = data[n:]
            a = array.array("h")
            a.frombytes(data[:n])
            buf.extend(a)
            out = []
            while len(buf) >= per:
                w = buf[:per]
                del buf[:per]
                # samples still in buf arrived with this chunk after w
                t_end = now - len(buf) / self.RATE
                peak = max(max(w), -min(w))
                zc = sum(1 for i in range(1, per) if (w[i - 1] < 0) != (w[i] < 0))
                out.append((t_end - per / self.RATE, peak, zc))
            if out:
                with self.lock:
                    self.stats.extend(out)

    def stop(self):
        if self.proc.poll() is None:
            end_process(self.proc)
        self.thread.join(2)

    def windows(self, since=None, until=None):
        """(start time, peak, zero crossings) of each 10 ms window."""
        with self.lock:
            stats = list(self.stats)
        return [w for w in stats
                if (since is None or w[0] >= since) and (until is None or w[0] < until)]

    def first_sound(self, since=None, until=None, threshold=300):
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                return t
        return None

    def last_sound(self, since=None, until=None, threshold=300):
        last = None
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                last = t
        return last

    def longest_gap(self, since, until, threshold=300):
        """Longest stretch without sound between since and until."""
        longest, last = 0.0, since
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                longest = max(longest, t - last)
                last = t + 0.01
        return max(longest, until - last)

    def bursts(self, since, until, threshold=300, gap=0.2):
        """Start times of the sounds between since and until, a sound being
        loud windows with no silence of `gap` seconds or more inside."""
        starts, last = [], None
        for t, peak, _ in self.windows(since, until):
            if peak >= threshold:
                if last is None or t - last >= gap:
                    starts.append(t)
                last = t + 0.01
        return starts

    def frequency(self, since, until, threshold=300):
        """Mean frequency of the loud windows from their zero crossings."""
        zc = n = 0
        for _, peak, z in self.windows(since, until):
            if peak >= threshold:
                zc += z
                n += 1
        return zc / 2.0 / (n * self.WINDOW / self.RATE) if n else 0.0

    def covered_until(self):
        """Start time of the newest window recorded."""
        with self.lock:
            return self.stats[-1][0] if self.stats else None


def tone(path, seconds, freq, volume=0.5, rate=48000, channels=2):
    run(["sox", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", path, "synth",
         str(seconds), "sine", str(freq), "vol", str(volume)])
    return path


def midi_tone(path, seconds, note=69, program=16):
    """A General MIDI file of one note held for `seconds`, at 120 beats a minute and 96
    ticks a beat. The drawbar organ by default: it sounds as long as it is held, and
    TimGM6mb's rises to a heard level within a third of a millisecond (its church organ
    takes two)."""
    ticks = int(round(seconds * 192))
    delta = bytearray([ticks & 0x7F])
    ticks >>= 7
    while ticks:
        delta.insert(0, 0x80 | (ticks & 0x7F))
        ticks >>= 7
    track = bytes([0x00, 0xC0, program, 0x00, 0x90, note, 0x64]) + bytes(delta) + \
        bytes([0x80, note, 0x40, 0x00, 0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + (6).to_bytes(4, "big") + bytes([0, 0, 0, 1, 0, 96]))
        f.write(b"MTrk" + len(track).to_bytes(4, "big") + track)
    return path


class NullSink:
    """A second null sink of the private sound server at the given rate, for as long
    as the with-block lasts; its monitor is recorded like dvsink's."""

    def __init__(self, name, rate):
        self.name, self.rate = name, rate
        self.module = None

    def __enter__(self):
        out = run(["pactl", "load-module", "module-null-sink", "sink_name=%s" % self.name,
                   "rate=%d" % self.rate, "channels=2"])
        self.module = out.strip()
        return self

    def __exit__(self, *exc):
        if self.module:
            run(["pactl", "unload-module", self.module], check_rc=False)


class RawRecording:
    """Every sample of a sink's monitor, mono 16-bit at `rate`, into a file, from the
    start of the with-block to its end; samples() reads them back."""

    def __init__(self, sink, rate, path):
        self.sink, self.rate, self.path = sink, rate, path
        self.proc = None

    def __enter__(self):
        self.out = open(self.path, "wb")
        self.proc = subprocess.Popen(
            ["parec", "--latency-msec=20", "-d", self.sink + ".monitor", "--format=s16le",
             "--channels=1", "--rate=%d" % self.rate, "--raw"],
            stdout=self.out, stderr=subprocess.DEVNULL)
        check(poll(lambda: os.path.getsize(self.path) > 0, 10),
              "parec recorded nothing from %s within 10 s" % self.sink)
        return self

    def __exit__(self, *exc):
        end_process(self.proc)
        self.out.close()

    def samples(self):
        with open(self.path, "rb") as f:
            data = f.read()
        a = array.array("h")
        a.frombytes(data[:len(data) // 2 * 2])
        return a
