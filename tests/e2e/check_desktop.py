#!/usr/bin/python3
"""Checks the private desktop before the suite relies on it: the root
colour on screen, the compositor, and sound from a player through the null
sink to parec, with the latency measured. Run inside
scripts/virtual-desktop.sh (run_e2e.py does so)."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402


def main():
    problems = []
    shot = h.screenshot()
    root = h.root_colour()
    if shot.getpixel((640, 400)) != root:
        problems.append("screen shows %s, root colour is %s" % (shot.getpixel((640, 400)), root))

    rec = h.Recorder()
    with tempfile.TemporaryDirectory() as d:
        wav = h.tone(os.path.join(d, "tone.wav"), 0.6, 1000)
        latencies = []
        for player in (["paplay", wav],
                       ["gst-launch-1.0", "-q", "playbin", "uri=file://" + wav]):
            t = time.monotonic()
            subprocess.run(player, capture_output=True, timeout=20)
            onset = rec.first_sound(since=t)
            if onset is None:
                problems.append("%s: nothing reached the null sink" % player[0])
                continue
            freq = rec.frequency(onset + 0.05, onset + 0.5)
            latencies.append("%s %.0f ms (%.0f Hz)" % (player[0], (onset - t) * 1000, freq))
            if abs(freq - 1000) > 50:
                problems.append("%s: recorded %.0f Hz instead of 1000 Hz" % (player[0], freq))
            time.sleep(0.2)
    rec.stop()
    print("desktop: %s, root %s, sound onset after the player's launch: %s" % (
        os.environ.get("DISPLAY"), "#%02x%02x%02x" % root, ", ".join(latencies)))
    for p in problems:
        print("desktop problem: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
