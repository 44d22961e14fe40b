"""The latency of the recording that the alarm's onset is measured with (tests/e2e/audio.py's
Recorder on the private PulseAudio's null sink): a tone written to the sink at a known
instant, through a playback stream of its own that plays silence before it (pacat, 10 ms of
latency asked for), is looked for in the recording; prints each delay and their median. The
delay is the recorder's own plus that of the playback stream, so an upper bound of what the
recorder adds to an onset. Run with a real-time priority (chrt) on a loaded machine: a
stream written late runs dry and plays the tone later, which is not the recorder's doing.

  bash scripts/virtual-desktop.sh --no-compositor -- chrt -f 10 python3 bench/win32/recorder_latency.py

Environment: TONES (10)."""
import array
import math
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))
from audio import Recorder  # noqa: E402

RATE = 48000
CHUNK = 240  # samples: 5 ms
TONES = int(os.environ.get("TONES", "10"))


def chunk(tone, n):
    if not tone:
        return array.array("h", [0] * CHUNK).tobytes()
    return array.array("h", (int(12000 * math.sin(2 * math.pi * 1000 * (n * CHUNK + i) / RATE))
                             for i in range(CHUNK))).tobytes()


def main():
    recorder = Recorder()
    delays = []
    tones = []
    try:
        for k in range(TONES):
            # A playback stream of its own for each tone (a stream that once ran dry would
            # play everything after later): 300 ms of silence written as it is due, then 200 ms
            # of tone whose first sample is written at a known instant.
            player = subprocess.Popen(["pacat", "--playback", "--latency-msec=10",
                                       "--format=s16le", "--channels=1", f"--rate={RATE}",
                                       "--raw"], stdin=subprocess.PIPE)
            start = time.monotonic()
            for n in range(100):
                time.sleep(max(0.0, start + n * CHUNK / RATE - time.monotonic()))
                if n == 60:
                    tones.append(time.monotonic())
                player.stdin.write(chunk(n >= 60, n))
                player.stdin.flush()
            player.stdin.close()
            player.wait(5)
            time.sleep(0.5)
        while (recorder.windows() or [(0,)])[-1][0] < tones[-1] + 1.0:
            time.sleep(0.05)
        for tone_at in tones:
            heard = recorder.first_sound(since=tone_at - 0.5, until=tone_at + 0.9)
            if heard is not None:
                delays.append((heard - tone_at) * 1000)
    finally:
        recorder.stop()
    print("recording latency (tone written to heard), ms: " +
          ", ".join("%.0f" % d for d in delays))
    print("median %.0f ms of %d tones" % (statistics.median(delays), len(delays)))


main()
